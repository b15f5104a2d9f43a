#include "study/histogram_json.h"

#include "study/histogram_bins.h"

nlohmann::ordered_json HistogramsJson(const HistogramCounts& counts) {
  using Json = nlohmann::ordered_json;
  const HistogramLayout layout = LayOutHistograms(counts);
  Json rows = Json::array();
  for (const HistogramRow& row : layout.rows) {
    Json figures = Json::array();
    for (int index : row.figures) {
      const Figure& figure = Figures()[static_cast<std::size_t>(index)];
      figures.push_back({{"name", figure.name},
                         {"unit", figure.unit},
                         {"whole", figure.whole},
                         {"runs", CountsInBins(row.bins, counts.Of(index))}});
    }
    rows.push_back(
        {{"bins", {{"start", row.bins.start}, {"width", row.bins.width}, {"count", row.bins.count}}},
         {"figures", figures}});
  }
  Json constant = Json::array();
  for (int index : layout.constant) {
    const auto& values = counts.Of(index);
    constant.push_back({{"name", Figures()[static_cast<std::size_t>(index)].name},
                        {"value", values.empty() ? Json() : Json(values.begin()->first)}});
  }
  return {{"rows", rows}, {"constant", constant}};
}
