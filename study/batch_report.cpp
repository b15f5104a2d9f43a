/*
 * Turns a batch's running totals into a fixed-width text table and into ordered JSON. Both forms
 * walk the figures in the order of Figures() and pass each one's totals through Summarize, so they
 * report the same statistics. A missing value stays missing on either path: Fixed writes "-" and
 * JsonNumber writes null. The seed range is not looked up but worked out from the first seed and
 * the number of runs.
 */
#include "study/batch_report.h"

#include <fmt/format.h>

#include <cstdlib>

namespace {

using Json = nlohmann::ordered_json;

// Seeds are consecutive and both ends count, hence the minus one: 100 runs from seed 1 end at seed
// 100.
std::uint32_t LastSeed(std::uint32_t firstSeed, const BatchTotals& totals) {
  return firstSeed + static_cast<std::uint32_t>(totals.runs - 1);
}

}  // namespace

void AddMember(Json& object, std::string key, Json value) {
  if (object.is_null()) object = Json::object();
  // An ordered_json object is a vector of pairs underneath, and emplace_back skips the search for
  // an equal key, so a repeated key would be stored twice. get_ref throws if `object` holds
  // anything but an object.
  object.get_ref<Json::object_t&>().emplace_back(std::move(key), std::move(value));
}

Json JsonNumber(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

std::string PercentText(double confidence) {
  // The fewest decimals that give the level itself when read back, "0.99999", with the
  // point then moved two places by hand, so that no rounding comes between.
  for (int decimals = 2; decimals <= 19; ++decimals) {
    const std::string level = fmt::format("{:.{}f}", confidence, decimals);
    // 0.995 does not read back from two decimals, but does from three, and is then cut into "99",
    // "." and "5". A level of 1 never starts with "0." and so ends at the plain product below the
    // loop.
    if (std::strtod(level.c_str(), nullptr) != confidence || !level.starts_with("0.")) continue;
    std::string percent = level.substr(2, 2) + "." + level.substr(4);
    // 0.05 arrives here as "05.", loses its zero and then its point, and is returned as "5".
    if (percent.starts_with('0')) percent.erase(0, 1);
    if (percent.ends_with('.')) percent.pop_back();
    return percent;
  }
  return fmt::format("{}", confidence * 100);
}

std::string Fixed(const std::optional<double>& value, int decimals) {
  return value ? fmt::format("{:.{}f}", *value, decimals) : "-";
}

Json SummaryJson(const Summary& s) {
  Json interval = Json::array();
  interval.push_back(JsonNumber(s.confidenceLow));
  interval.push_back(JsonNumber(s.confidenceHigh));
  Json json = Json::object();
  json.get_ref<Json::object_t&>().reserve(5);
  AddMember(json, "mean", JsonNumber(s.mean));
  AddMember(json, "sd", JsonNumber(s.standardDeviation));
  AddMember(json, "min", JsonNumber(s.min));
  AddMember(json, "max", JsonNumber(s.max));
  AddMember(json, "ci95", std::move(interval));
  return json;
}

std::string MixesText(const MixSet& mixes, std::optional<Approach> leftOut) {
  std::vector<std::string> parts;
  for (Approach a : kApproaches) {
    // An empty `leftOut` equals no approach, so without it all of them are listed.
    if (a == leftOut) continue;
    const MovementMix& m = mixes[a];
    parts.push_back(fmt::format("{} {}/{}/{}", ApproachLetter(a), m.Straight, m.Right, m.Exit));
  }
  return fmt::format("{}", fmt::join(parts, ", "));
}

std::string BatchHeading(const BatchTotals& totals, std::uint32_t firstSeed, const MixSet& mixes) {
  return fmt::format("{} runs, seeds {} to {}, mixes {}", totals.runs, firstSeed, LastSeed(firstSeed, totals),
                     MixesText(mixes));
}

std::string BatchSummaryText(const BatchTotals& totals, std::uint32_t firstSeed, const MixSet& mixes) {
  std::string text = BatchHeading(totals, firstSeed, mixes) + "\n\n";
  text += fmt::format("{:<16}{:>9}{:>9}{:>8}{:>8}   95% confidence interval of the mean\n", "figure", "mean",
                      "sd", "min", "max");
  for (int i = 0; i < kFigureCount; ++i) {
    const Figure& figure = Figures()[static_cast<std::size_t>(i)];
    const Summary s = Summarize(totals.figures[static_cast<std::size_t>(i)]);
    // The least and greatest of a whole-number figure are whole themselves, while its mean and
    // deviation still need the decimals.
    const int extremes = figure.whole ? 0 : figure.decimals;
    text += fmt::format("{:<16}{:>9}{:>9}{:>8}{:>8}   {} to {}", figure.name, Fixed(s.mean, figure.decimals),
                        Fixed(s.standardDeviation, figure.decimals), Fixed(s.min, extremes),
                        Fixed(s.max, extremes), Fixed(s.confidenceLow, figure.decimals),
                        Fixed(s.confidenceHigh, figure.decimals));
    // The statistics cover the runs that have the figure, so the row says how many those are when
    // some lack it.
    if (s.count < totals.runs) text += fmt::format("   ({} runs have it)", s.count);
    text += "\n";
  }
  return text;
}

Json BatchSummaryJson(const BatchTotals& totals, std::uint32_t firstSeed, const MixSet& mixes) {
  Json mixJson = Json::object();
  for (Approach a : kApproaches) {
    const MovementMix& m = mixes[a];
    Json mix = Json::object();
    AddMember(mix, "straight", m.Straight);
    AddMember(mix, "right", m.Right);
    AddMember(mix, "exit", m.Exit);
    AddMember(mixJson, std::string(1, ApproachLetter(a)), std::move(mix));
  }
  Json figures = Json::object();
  figures.get_ref<Json::object_t&>().reserve(kFigureCount);
  for (int i = 0; i < kFigureCount; ++i) {
    AddMember(figures, Figures()[static_cast<std::size_t>(i)].name,
              SummaryJson(Summarize(totals.figures[static_cast<std::size_t>(i)])));
  }
  Json json = Json::object();
  AddMember(json, "runs", totals.runs);
  AddMember(json, "first_seed", firstSeed);
  AddMember(json, "last_seed", LastSeed(firstSeed, totals));
  AddMember(json, "mixes", std::move(mixJson));
  AddMember(json, "figures", std::move(figures));
  return json;
}
