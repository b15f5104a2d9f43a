// The headers that most test programs parse, compiled once into a precompiled header that every
// test program reuses (tests/CMakeLists.txt): GoogleTest, nlohmann-json, {fmt} and the standard
// library's. Only headers from outside the project: a change to the project's own rebuilds no
// more than it did. Each test still includes what it uses itself.
#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
