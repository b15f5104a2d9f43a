#pragma once

#include <nlohmann/json.hpp>
#include <string>

// A study's JSON as one line, as nlohmann's dump() writes it but for its reals: each in the
// fewest digits that read back as the same double, laid out as Python's repr() lays it out
// (fixed from 1e-4 up to below 1e16, else d.ddde+XX; a whole real keeps its ".0"). dump()'s
// digits are not always the fewest, so Python's json.dumps of the same result, and every
// other reader's, could differ from the command line's by a last digit.
std::string JsonText(const nlohmann::ordered_json& json);

// A string quoted as JsonText (and dump()) quote it, appended to `out`: invalid UTF-8 replaced.
void AppendJsonString(std::string& out, const std::string& text);

// One real as JsonText writes it ("null" where it is not finite, as dump() writes it).
std::string RealJsonText(double value);
