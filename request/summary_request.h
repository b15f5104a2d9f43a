#pragma once

#include <string>
#include <vector>

#include "request/given_value.h"
#include "request/parameter.h"

// The summary of a batch from its CSV files, or its shards': the files' paths, at least one.
const Parameters& SummaryParameters();
std::vector<std::string> ReadSummaryRequest(const Arguments& arguments);
