/*
 * Turns a batch's figures into a text table, a JSON object or a CSV. All three walk
 * FigureColumns(), so names and order agree between them and a new column appears in each. The
 * table and the JSON reduce a column to a Summary first, while the CSV writes the plain value of
 * each run. Seeds are not stored with the runs but worked out from the first seed and the
 * position.
 */
#include "tools/batch_report.h"

#include <fmt/format.h>

#include "tools/batch.h"
#include "tools/statistics.h"

namespace {

using Json = nlohmann::ordered_json;

// A missing value becomes null, so the key stays in the object; the text table shows "-" instead.
Json OptionalNumber(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

Json SummaryJson(const Summary& s) {
  // The JSON library reads a list of pairs that start with a string as an object, while the two
  // bounds in "ci95" become an array.
  return {{"mean", s.mean},
          {"sd", OptionalNumber(s.standardDeviation)},
          {"min", s.min},
          {"max", s.max},
          {"ci95", {OptionalNumber(s.confidenceLow), OptionalNumber(s.confidenceHigh)}}};
}

std::string Fixed(const std::optional<double>& value, int decimals) {
  // The inner braces take the number of decimals from the second argument: 12.345 with 1 gives
  // "12.3".
  return value ? fmt::format("{:.{}f}", *value, decimals) : "-";
}

std::uint32_t LastSeed(std::uint32_t firstSeed, const std::vector<ResultFigures>& runs) {
  // There must be at least one run, as size() - 1 wraps round for an empty list. Three runs from
  // seed 5 end at 7.
  return firstSeed + static_cast<std::uint32_t>(runs.size() - 1);
}

}  // namespace

std::string MixesText(const MixSet& mixes, std::optional<Approach> leftOut) {
  std::vector<std::string> parts;
  for (Approach a : kApproaches) {
    // An empty leftOut equals no approach, so nothing is skipped then.
    if (a == leftOut) continue;
    const MovementMix& m = mixes[a];
    parts.push_back(fmt::format("{} {}/{}/{}", ApproachLetter(a), m.Straight, m.Right, m.Exit));
  }
  return fmt::format("{}", fmt::join(parts, ", "));
}

std::string BatchSummaryText(const std::vector<ResultFigures>& runs, std::uint32_t firstSeed,
                             const MixSet& mixes) {
  std::string text = fmt::format("{} runs, seeds {} to {}, mixes {}\n\n", runs.size(), firstSeed,
                                 LastSeed(firstSeed, runs), MixesText(mixes));
  // The column widths here must match those of the row format below, or the headings drift off
  // their numbers.
  text += fmt::format("{:<16}{:>9}{:>9}{:>7}{:>7}   95% confidence interval of the mean\n", "figure", "mean",
                      "sd", "min", "max");
  for (const FigureColumn& column : FigureColumns()) {
    const Summary s = SummarizeFigure(runs, column.value);
    // Capacities get one decimal and other figures two. The least and greatest are printed with
    // none, because a run's figures are whole numbers.
    const int decimals = column.name.ends_with("capacity") ? 1 : 2;
    text += fmt::format("{:<16}{:>9}{:>9}{:>7}{:>7}   {} to {}\n", column.name, Fixed(s.mean, decimals),
                        Fixed(s.standardDeviation, decimals), Fixed(s.min, 0), Fixed(s.max, 0),
                        Fixed(s.confidenceLow, decimals), Fixed(s.confidenceHigh, decimals));
  }
  return text;
}

Json BatchSummaryJson(const std::vector<ResultFigures>& runs, std::uint32_t firstSeed, const MixSet& mixes) {
  Json mixJson = Json::object();
  for (Approach a : kApproaches) {
    const MovementMix& m = mixes[a];
    mixJson[std::string(1, ApproachLetter(a))] = {
        {"straight", m.Straight}, {"right", m.Right}, {"exit", m.Exit}};
  }
  // The ordered JSON type keeps keys as they were added, so the figures come out in column order.
  Json figures = Json::object();
  for (const FigureColumn& column : FigureColumns())
    figures[column.name] = SummaryJson(SummarizeFigure(runs, column.value));
  return {{"runs", runs.size()},
          {"first_seed", firstSeed},
          {"last_seed", LastSeed(firstSeed, runs)},
          {"mixes", mixJson},
          {"figures", figures}};
}

std::string BatchCsv(const std::vector<ResultFigures>& runs, std::uint32_t firstSeed) {
  std::string csv = "seed";
  for (const FigureColumn& column : FigureColumns()) csv += "," + column.name;
  csv += "\n";
  // The inserter appends to whatever the string holds at that moment, so it can be mixed with the
  // += calls below.
  auto out = std::back_inserter(csv);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // The row's seed is the first seed plus its index, so the runs must be passed in seed order.
    // With no runs, the header stands alone.
    fmt::format_to(out, "{}", firstSeed + static_cast<std::uint32_t>(i));
    for (const FigureColumn& column : FigureColumns()) fmt::format_to(out, ",{}", column.value(runs[i]));
    csv += "\n";
  }
  return csv;
}
