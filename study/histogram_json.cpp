/*
 * Turns the bins laid out from a batch's counts into JSON in two layers: HistogramsJson writes
 * rows, bins and run counts, and BatchPlotJson takes that object and adds texts, colours and a
 * title per bar. The second layer reads bins and counts back by key instead of laying them out
 * again, so titles agree with bars, but renaming a key in the first breaks the second.
 */
#include "study/histogram_json.h"

#include <fmt/format.h>

#include "study/batch_plot_texts.h"
#include "study/histogram_bins.h"
#include "study/plot_colours.h"

nlohmann::ordered_json HistogramsJson(const HistogramCounts& counts) {
  using Json = nlohmann::ordered_json;
  const HistogramLayout layout = LayOutHistograms(counts);
  Json rows = Json::array();
  const auto binsJson = [](const HistogramBins& bins) {
    return Json{{"start", bins.start}, {"width", bins.width}, {"count", bins.count}};
  };
  for (const HistogramRow& row : layout.rows) {
    Json figures = Json::array();
    for (std::size_t panel = 0; panel < row.figures.size(); ++panel) {
      const Figure& figure = Figures()[static_cast<std::size_t>(row.figures[panel])];
      // Bins and runs both come from BinsOf(panel), so "runs" has exactly "count" entries, empty
      // bins included: a count of 7 gives seven numbers. BatchPlotJson indexes "runs" on that
      // promise.
      figures.push_back({{"name", figure.name},
                         {"caption", HistogramCaption(figure, !row.shared)},
                         {"unit", figure.unit},
                         {"whole", figure.whole},
                         {"bins", binsJson(row.BinsOf(panel))},
                         {"runs", CountsInBins(row.BinsOf(panel), counts.Of(row.figures[panel]))}});
    }
    rows.push_back({{"shared", row.shared}, {"figures", figures}});
  }
  Json constant = Json::array();
  for (int index : layout.constant) {
    const auto& values = counts.Of(index);
    // The layout puts a figure here only if it has at most one distinct value, so the first key is
    // the whole story; an empty map has no first key and must be tested before.
    constant.push_back({{"name", Figures()[static_cast<std::size_t>(index)].name},
                        {"value", values.empty() ? Json() : Json(values.begin()->first)}});
  }
  return {{"rows", rows}, {"constant", constant}};
}

nlohmann::ordered_json BatchPlotJson(const BatchTotals& totals, const HistogramCounts& counts,
                                     std::uint32_t firstSeed, const MixSet& mixes) {
  const BatchPlotTexts texts = BatchPlotTextsOf(totals, counts, firstSeed, mixes);
  nlohmann::ordered_json plot = HistogramsJson(counts);
  plot["title"] = texts.title;
  plot["key"] = texts.key;
  plot["notes"] = texts.notes;
  plot["runs_label"] = kHistogramRuns;
  plot["colours"] = {{"bars", HexColour(kHistogramBars)},
                     {"mean", HexColour(kHistogramMean)},
                     {"note", HexColour(kPlotNote)}};
  // By reference, since the titles are added to `plot` itself; with every figure constant there
  // are no rows to visit.
  for (auto& row : plot["rows"]) {
    for (auto& figure : row["figures"]) {
      const auto& bins = figure["bins"];
      const HistogramBins at{bins["start"].get<double>(), bins["width"].get<double>(),
                             bins["count"].get<std::size_t>()};
      nlohmann::ordered_json titles = nlohmann::ordered_json::array();
      for (std::size_t bin = 0; bin < at.count; ++bin) {
        titles.push_back(HistogramBarTitle(at, static_cast<int>(bin), figure["whole"].get<bool>(),
                                           figure["runs"][bin].get<std::int64_t>()));
      }
      figure["titles"] = titles;
    }
  }
  return plot;
}
