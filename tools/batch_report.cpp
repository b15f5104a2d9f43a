#include "tools/batch_report.h"

#include <cstdio>
#include <sstream>

#include "tools/batch.h"
#include "tools/statistics.h"

namespace {

using Json = nlohmann::ordered_json;

Json OptionalNumber(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

Json SummaryJson(const Summary& s) {
  return {{"mean", s.mean},
          {"sd", OptionalNumber(s.standardDeviation)},
          {"min", s.min},
          {"max", s.max},
          {"ci95", {OptionalNumber(s.confidenceLow), OptionalNumber(s.confidenceHigh)}}};
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Fixed(const std::optional<double>& value, int decimals) {
  return value ? Fixed(*value, decimals) : "-";
}

std::string Padded(const std::string& text, std::size_t width, bool left = false) {
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return left ? text + fill : fill + text;
}

std::uint32_t LastSeed(std::uint32_t firstSeed, const std::vector<ResultFigures>& runs) {
  return firstSeed + static_cast<std::uint32_t>(runs.size() - 1);
}

}  // namespace

std::string MixesText(const MixSet& mixes, std::optional<Approach> leftOut) {
  std::string text;
  for (Approach a : kApproaches) {
    if (a == leftOut) continue;
    const MovementMix& m = mixes[a];
    if (!text.empty()) text += ", ";
    text += std::string(1, ApproachLetter(a)) + " " + std::to_string(m.Straight) + "/" +
            std::to_string(m.Right) + "/" + std::to_string(m.Exit);
  }
  return text;
}

std::string BatchSummaryText(const std::vector<ResultFigures>& runs, std::uint32_t firstSeed,
                             const MixSet& mixes) {
  std::ostringstream out;
  out << runs.size() << " runs, seeds " << firstSeed << " to " << LastSeed(firstSeed, runs) << ", mixes "
      << MixesText(mixes) << "\n\n";
  out << Padded("figure", 16, true) << Padded("mean", 9) << Padded("sd", 9) << Padded("min", 7)
      << Padded("max", 7) << "   95% confidence interval of the mean\n";
  for (const FigureColumn& column : FigureColumns()) {
    const Summary s = SummarizeFigure(runs, column.value);
    const int decimals = column.name.ends_with("capacity") ? 1 : 2;
    out << Padded(column.name, 16, true) << Padded(Fixed(s.mean, decimals), 9)
        << Padded(Fixed(s.standardDeviation, decimals), 9) << Padded(Fixed(s.min, 0), 7)
        << Padded(Fixed(s.max, 0), 7) << "   " << Fixed(s.confidenceLow, decimals) << " to "
        << Fixed(s.confidenceHigh, decimals) << "\n";
  }
  return out.str();
}

Json BatchSummaryJson(const std::vector<ResultFigures>& runs, std::uint32_t firstSeed, const MixSet& mixes) {
  Json mixJson = Json::object();
  for (Approach a : kApproaches) {
    const MovementMix& m = mixes[a];
    mixJson[std::string(1, ApproachLetter(a))] = {
        {"straight", m.Straight}, {"right", m.Right}, {"exit", m.Exit}};
  }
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
  for (std::size_t i = 0; i < runs.size(); ++i) {
    csv += std::to_string(firstSeed + static_cast<std::uint32_t>(i));
    for (const FigureColumn& column : FigureColumns()) csv += "," + std::to_string(column.value(runs[i]));
    csv += "\n";
  }
  return csv;
}
