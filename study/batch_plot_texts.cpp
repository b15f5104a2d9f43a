#include "study/batch_plot_texts.h"

#include <fmt/format.h>

#include "study/batch_report.h"
#include "study/histogram_bins.h"

namespace {

// "Each panel on a scale of its own ...: the rows of W_fall_back and W_catch_up_mean.", or "".
std::string OwnScalesLine(const std::vector<int>& ownScaleRows) {
  if (ownScaleRows.empty()) return "";
  std::vector<std::string> rows;
  for (int figure : ownScaleRows) rows.push_back(Figures()[static_cast<std::size_t>(figure)].name);
  const std::string last = rows.back();
  rows.pop_back();
  return fmt::format("Each panel on a scale of its own, as one would squash some: the row{} of {}{}{}.",
                     rows.empty() ? "" : "s", fmt::join(rows, ", "), rows.empty() ? "" : " and ", last);
}

// "W_no_gap 0, S_no_gap 0, ...": the figures that fill no panel.
std::string ConstantsLine(const std::vector<int>& constant, const HistogramCounts& counts) {
  std::vector<std::string> named;
  for (int figure : constant) {
    const auto& values = counts.Of(figure);
    const std::string& name = Figures()[static_cast<std::size_t>(figure)].name;
    named.push_back(values.empty() ? name + " (no run has it)"
                                   : fmt::format("{} {}", name, values.begin()->first));
  }
  return fmt::format("The same in every run, so not drawn: {}", fmt::join(named, ", "));
}

}  // namespace

BatchPlotTexts BatchPlotTextsOf(const BatchTotals& totals, const HistogramCounts& counts,
                                std::uint32_t firstSeed, const MixSet& mixes) {
  const HistogramLayout layout = LayOutHistograms(counts);
  std::vector<int> ownScaleRows;
  for (const HistogramRow& row : layout.rows) {
    if (!row.shared) ownScaleRows.push_back(row.figures.front());
  }
  BatchPlotTexts texts;
  texts.title = "How the figures of a batch's runs are spread: " + BatchHeading(totals, firstSeed, mixes);
  texts.key = fmt::format(
      "Bars: runs per value of each figure, the panels of a row on one scale{}; red: the mean and its 95% "
      "confidence interval",
      ownScaleRows.empty() ? "" : " unless said below");
  if (!ownScaleRows.empty()) texts.notes.push_back(OwnScalesLine(ownScaleRows));
  if (!layout.constant.empty()) texts.notes.push_back(ConstantsLine(layout.constant, counts));
  return texts;
}

std::string HistogramCaption(const Figure& figure, bool ownScale) {
  return fmt::format("{} ({}{})", figure.name, figure.unit, ownScale ? "; own scale" : "");
}
