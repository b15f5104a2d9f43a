/*
 * Builds the words around a batch's histogram plot from its totals and counts. LayOutHistograms()
 * decides which figures share a scale and which are constant; BatchPlotTextsOf() turns that into
 * the title, the key and up to two notes. Captions and bar titles are made separately, one panel
 * or one bar per call.
 */
#include "study/batch_plot_texts.h"

#include <fmt/format.h>

#include <cstdlib>

#include "study/batch_report.h"
#include "study/histogram_bins.h"

namespace {

// "Each panel on a scale of its own ...: the rows of W_fall_back and W_catch_up_mean.", or "".
std::string OwnScalesLine(const std::vector<int>& ownScaleRows) {
  if (ownScaleRows.empty()) return "";
  std::vector<std::string> rows;
  for (int figure : ownScaleRows) rows.push_back(Figures()[static_cast<std::size_t>(figure)].name);
  // The last name is split off to follow "and": A, B and C give "rows of A, B and C", while a
  // single A leaves `rows` empty and gives "row of A".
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
    // A constant figure has a single value, so the first entry is the one to show; with no entries
    // there is nothing to dereference.
    named.push_back(values.empty() ? name + " (no run has it)"
                                   : fmt::format("{} {}", name, values.begin()->first));
  }
  return fmt::format("The same in every run, so not drawn: {}", fmt::join(named, ", "));
}

// A bin's edge or centre with the last bits that adding up widths leaves dropped: twelve
// digits, then as short as reads back the same ("0.3", not "0.30000000000000004").
std::string ShownNumber(double x) {
  const double rounded = std::strtod(fmt::format("{:.12g}", x).c_str(), nullptr);
  return fmt::format("{}", rounded + 0.0);  // + 0.0: never "-0"
}

}  // namespace

BatchPlotTexts BatchPlotTextsOf(const BatchTotals& totals, const HistogramCounts& counts,
                                std::uint32_t firstSeed, const MixSet& mixes) {
  const HistogramLayout layout = LayOutHistograms(counts);
  std::vector<int> ownScaleRows;
  for (const HistogramRow& row : layout.rows) {
    // The row's first figure stands for the whole row in the note.
    if (!row.shared) ownScaleRows.push_back(row.figures.front());
  }
  BatchPlotTexts texts;
  texts.title = "How the figures of a batch's runs are spread: " + BatchHeading(totals, firstSeed, mixes);
  // "unless said below" points to the own-scales note, so both hang on the same condition.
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

// Edges are computed from the bin's index, so neighbouring bars name the same edge. A whole figure
// is named by its bin's centre: with start 9.5 and width 1, bin 3 spans 12.5 to 13.5 and reads
// "13"; wider bins add half their width after the ±.
std::string HistogramBarTitle(const HistogramBins& bins, int bin, bool whole, std::int64_t runs) {
  const double low = bins.start + bin * bins.width, high = bins.start + (bin + 1) * bins.width;
  std::string where;
  if (!whole)
    where = fmt::format("{} to {}", ShownNumber(low), ShownNumber(high));
  else if (bins.width > 1)
    where = fmt::format("{} ± {}", ShownNumber(low + bins.width / 2), ShownNumber(bins.width / 2));
  else
    where = ShownNumber(low + bins.width / 2);
  return fmt::format("{}: {} {}", where, runs, kHistogramRuns);
}
