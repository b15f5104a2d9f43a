#include "study/histogram_json.h"

#include <fmt/format.h>

#include "study/batch_plot_texts.h"
#include "study/histogram_bins.h"

namespace {

std::string CssColour(Rgb c) { return fmt::format("rgb({}, {}, {})", c.Red, c.Green, c.Blue); }

}  // namespace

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
  plot["colours"] = {{"bars", CssColour(kHistogramBars)}, {"mean", CssColour(kHistogramMean)}};
  return plot;
}
