#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "sim/movement_mix.h"
#include "study/batch.h"

// What `vok-sim batch` reports about its runs: per figure the mean, standard deviation, least
// and greatest value and a 95% confidence interval of the mean.
std::string BatchSummaryText(const BatchTotals& totals, std::uint32_t firstSeed, const MixSet& mixes);
nlohmann::ordered_json BatchSummaryJson(const BatchTotals& totals, std::uint32_t firstSeed,
                                        const MixSet& mixes);

// "1000 runs, seeds 7 to 1006, mixes W 40/30/20, ...": what the batch's summary is of.
std::string BatchHeading(const BatchTotals& totals, std::uint32_t firstSeed, const MixSet& mixes);

// "W 40/30/20, S 40/30/20, ...": the mixes a batch ran with, but for `leftOut` if given.
std::string MixesText(const MixSet& mixes, std::optional<Approach> leftOut = std::nullopt);

// A confidence level as a percentage with the digits it needs: "95" for 0.95, "99.999" for
// 0.99999, never "100" for a level below 1.
std::string PercentText(double confidence);

// A figure's value as the reports print it: `decimals` places, "-" for none.
std::string Fixed(const std::optional<double>& value, int decimals);

// `value` put in `object` (null: made an object) as its member `key`, after those it has, which
// must not be `key`: built in place, where nlohmann's initializer lists copy every member and
// a design's points have tens of thousands.
void AddMember(nlohmann::ordered_json& object, std::string key, nlohmann::ordered_json value);

// A value as JSON: the number, or null for none.
nlohmann::ordered_json JsonNumber(const std::optional<double>& value);

// A summary as JSON: {"mean", "sd", "min", "max", "ci95": [low, high]}, null where there is none.
nlohmann::ordered_json SummaryJson(const Summary& s);
