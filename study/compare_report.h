#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "sim/movement_mix.h"
#include "study/comparison.h"

// What `vok-sim compare` reports: a heading that names the runs and both scenarios, a table
// of every figure's difference B - A with its interval and paired t test, the same as JSON,
// and the paired CSV (one row per seed: A's figures, then B's).
std::string ComparisonHeading(int runs, std::uint32_t firstSeed, const MixSet& a, const MixSet& b);
std::string CompareText(const ComparisonTotals& totals, double confidence, const std::string& heading);
nlohmann::ordered_json CompareJson(const ComparisonTotals& totals, std::uint32_t firstSeed,
                                   double confidence);

// A p-value to three digits, and "<1e-300" for any below that, down to one too small for a
// double. JSON gives the number, or null where there is no test or the p-value is below the
// least double (its t says how far out it is): never 0 for a p-value that is not.
inline constexpr double kLeastPrintedP = 1e-300;
std::string PValueText(const std::optional<double>& p);

std::string PairedCsvHeader();
// Rows as PlayScenarios hands them over: A, B, A, B, ...
void AppendPairedCsvRows(std::string& csv, std::uint32_t firstSeed, std::span<const FigureRow> pairedRows);
