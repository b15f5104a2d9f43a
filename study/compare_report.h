#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/movement_mix.h"
#include "study/comparison.h"

// What `vok-sim compare` reports: a heading that names the runs and both scenarios, a table
// of every figure's difference B - A with its interval and paired t test, the same as JSON,
// and the paired CSV (one row per seed: A's figures, then B's).
std::string ComparisonHeading(int runs, std::uint32_t firstSeed, const MixSet& a, const MixSet& b);
std::string CompareText(const ComparisonTotals& totals, double confidence, const std::string& heading);
nlohmann::ordered_json CompareJson(const ComparisonTotals& totals, std::uint32_t firstSeed,
                                   double confidence);

// The same for scenario A and several scenarios B (`scenarios`: A, B1, B2, ...): the heading
// names them all; the table gives each pair's block, its p-values also adjusted (Holm) over the
// pairs, and marks what stands after the adjustment; the JSON is {"scenarios": [{"name",
// "mixes"}], "runs", "first_seed", "last_seed", "confidence", "comparisons": [{"a", "b",
// "figures"}]}, each figure as CompareJson gives it.
std::string ScenarioName(int scenario);  // "A", "B1", "B2", ...
std::string ScenariosHeading(int runs, std::uint32_t firstSeed, const std::vector<MixSet>& scenarios);
std::string CompareScenariosText(const ScenarioComparison& compared, double confidence,
                                 const std::string& heading);
nlohmann::ordered_json CompareScenariosJson(const ScenarioComparison& compared,
                                            const std::vector<MixSet>& scenarios, std::uint32_t firstSeed,
                                            double confidence);
// What Holm's adjustment guards against, in one sentence, for the help and the reports.
extern const char* const kHolmMeaning;

// A p-value to three digits, and "<1e-300" for any below that, down to one too small for a
// double. JSON gives the number, or null where there is no test or the p-value is below the
// least double (its t says how far out it is): never 0 for a p-value that is not.
inline constexpr double kLeastPrintedP = 1e-300;
std::string PValueText(const std::optional<double>& p);

std::string PairedCsvHeader();
// Rows as PlayScenarios hands them over: A, B, A, B, ...
void AppendPairedCsvRows(std::string& csv, std::uint32_t firstSeed, std::span<const FigureRow> pairedRows);
// With several scenarios: the seed, then A's figures, B1's, B2's, ...; rows in scenario order.
std::string ScenariosCsvHeader(int scenarios);
void AppendScenariosCsvRows(std::string& csv, std::uint32_t firstSeed, int scenarios,
                            std::span<const FigureRow> rows);
