#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "sim/movement_mix.h"
#include "tools/batch.h"

// What `vok-sim batch` reports about its runs: per figure the mean, standard deviation, least
// and greatest value and a 95% confidence interval of the mean.
std::string BatchSummaryText(const BatchTotals& totals, std::uint32_t firstSeed, const MixSet& mixes);
nlohmann::ordered_json BatchSummaryJson(const BatchTotals& totals, std::uint32_t firstSeed,
                                        const MixSet& mixes);

// The batch's CSV: a header row of names, then one row per run: its seed, every figure (a
// mean a run does not have is an empty field), and the mixes it was played with.
std::string CsvHeader();
void AppendCsvRows(std::string& csv, std::uint32_t firstSeed, std::span<const FigureRow> rows,
                   const MixSet& mixes);

// One run's figures as CSV fields, each after a comma: counts as whole numbers, a mean in the
// shortest form that reads back as the same double, or empty where the run has none.
void AppendCsvFields(std::string& csv, const FigureRow& row);

// The names of the CSV's mix columns, in order: "W_straight_share", "W_right_share", ...
const std::array<std::string, 12>& MixColumnNames();

// "W 40/30/20, S 40/30/20, ...": the mixes a batch ran with, but for `leftOut` if given.
std::string MixesText(const MixSet& mixes, std::optional<Approach> leftOut = std::nullopt);

// A figure's value as the reports print it: `decimals` places, "-" for none.
std::string Fixed(const std::optional<double>& value, int decimals);

// A value as JSON: the number, or null for none.
nlohmann::ordered_json JsonNumber(const std::optional<double>& value);

// A summary as JSON: {"mean", "sd", "min", "max", "ci95": [low, high]}, null where there is none.
nlohmann::ordered_json SummaryJson(const Summary& s);
