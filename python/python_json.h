#pragma once

#include <pybind11/pybind11.h>

#include <nlohmann/json.hpp>

// A report's JSON as Python holds it, so that a study function returns exactly what its
// command prints with --json: objects as dicts in the same order, arrays as lists, whole
// numbers as int, others as float, null as None. A number that is not finite, which the
// command's JSON writes as null, is None too.
pybind11::object PythonOfJson(const nlohmann::ordered_json& json);
