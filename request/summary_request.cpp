/*
 * Reads the paths of the CSV files to summarize, at least one, keeping their order and any
 * repeats. The files themselves are not opened here, and "-" passes through like any other text.
 */
#include "request/summary_request.h"

#include <cstring>

#include "request/value_reading.h"
#include "study/input_error.h"

const Parameters& SummaryParameters() {
  static const Parameters parameters{
      {"paths", "The CSV files a batch wrote, or its shards wrote, in any order; - is the standard input",
       ""}};
  return parameters;
}

std::vector<std::string> ReadSummaryRequest(const Arguments& arguments) {
  RefuseUnknownKeys(arguments, SummaryParameters(), "summarize");
  RequireGiven(arguments, SummaryParameters());
  const GivenParameter paths = ParameterOf(arguments, "paths");
  // One bare text counts as a list of one in either syntax; ReadItems would refuse it where values
  // are typed.
  const std::vector<GivenParameter> items = paths.value.kind == GivenValue::Kind::Text
                                                ? std::vector{paths}
                                                : ReadItems(paths, "a file's path or a list of them");
  if (items.empty()) RefuseValue(paths, "must name at least one CSV file of a batch");
  std::vector<std::string> files;
  for (const GivenParameter& item : items) {
    files.push_back(ReadText(item, "a file's path"));
    // A C path ends at its first NUL: a name holding one is no name of any file.
    if (files.back().find('\0') != std::string::npos)
      RefuseValue(item, "must be a file's name, without a NUL");
  }
  return files;
}
