#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "results/result_figures.h"
#include "sim/movement_mix.h"

// What `vok-sim batch` reports about its runs: per figure the mean, standard deviation,
// least and greatest value and a 95% confidence interval of the mean.
std::string BatchSummaryText(const std::vector<ResultFigures>& runs, std::uint32_t firstSeed,
                             const MixSet& mixes);
nlohmann::ordered_json BatchSummaryJson(const std::vector<ResultFigures>& runs, std::uint32_t firstSeed,
                                        const MixSet& mixes);

// One row per run: its seed and every figure, under a header row of their names.
std::string BatchCsv(const std::vector<ResultFigures>& runs, std::uint32_t firstSeed);

// "W 40/30/20, S 40/30/20, ...": the mixes a batch ran with, but for `leftOut` if given.
std::string MixesText(const MixSet& mixes, std::optional<Approach> leftOut = std::nullopt);
