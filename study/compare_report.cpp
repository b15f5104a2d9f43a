/*
 * Turns the totals of a paired comparison into a text table and a JSON object, and the paired rows
 * themselves into CSV. The table and the JSON both take their numbers from CompareFigure, one
 * figure index at a time, and differ in how they show a value that is absent or too small. The CSV
 * works from rows, not totals: header and rows share one column order, and each call that appends
 * rows needs the seed of its own first pair.
 */
#include "study/compare_report.h"

#include <fmt/format.h>

#include "study/batch_csv.h"
#include "study/batch_report.h"

using Json = nlohmann::ordered_json;

std::string ComparisonHeading(int runs, std::uint32_t firstSeed, const MixSet& a, const MixSet& b) {
  // The last seed is inclusive, hence runs - 1: 500 runs from seed 11 end at 11 + 499 = 510.
  return fmt::format("{} runs on seeds {} to {}, the same for both\nA: {}\nB: {}", runs, firstSeed,
                     firstSeed + static_cast<std::uint32_t>(runs - 1), MixesText(a), MixesText(b));
}

std::string PValueText(const std::optional<double>& p) {
  if (!p) return "-";
  // A p that underflowed to 0 takes the first branch too, so the table does not print it as 0;
  // 0.01234 prints as 0.0123.
  return *p < kLeastPrintedP ? "<1e-300" : fmt::format("{:.3g}", *p);
}

std::string CompareText(const ComparisonTotals& totals, double confidence, const std::string& heading) {
  const double percent = confidence * 100;  // for the significance level
  // {:g} keeps six significant digits, which hides the rounding of the subtraction: a confidence
  // of 0.999 leaves 0.0999999... and prints as 0.1.
  std::string text = fmt::format(
      "{}\ndifference B - A per run, its {}% confidence interval, the paired t test; * significant at the "
      "{:g}% "
      "level\n\n",
      heading, PercentText(confidence), 100 - percent);
  // These widths must match those of the row format below. The star comes after the last column,
  // so it moves nothing.
  text += fmt::format("{:<16}{:>10}{:>10}{:>12}   {:<26}{:>9}{:>11}\n", "figure", "mean A", "mean B",
                      "difference", "confidence interval", "t", "p");
  for (int i = 0; i < kFigureCount; ++i) {
    const Figure& figure = Figures()[static_cast<std::size_t>(i)];
    const FigureComparison c = CompareFigure(totals, i, confidence);
    const int d = figure.decimals;
    const std::string interval = c.low ? fmt::format("{} to {}", Fixed(c.low, d), Fixed(c.high, d)) : "-";
    text += fmt::format("{:<16}{:>10}{:>10}{:>12}   {:<26}{:>9}{:>11}{}\n", figure.name, Fixed(c.meanA, d),
                        Fixed(c.meanB, d), Fixed(c.difference, d), interval, Fixed(c.t, 2), PValueText(c.p),
                        c.significant ? " *" : "");
  }
  return text;
}

Json CompareJson(const ComparisonTotals& totals, std::uint32_t firstSeed, double confidence) {
  Json figures = Json::object();
  for (int i = 0; i < kFigureCount; ++i) {
    const FigureComparison c = CompareFigure(totals, i, confidence);
    // A null p has two meanings, no test or a p of 0; p_underflow tells them apart.
    figures[Figures()[static_cast<std::size_t>(i)].name] = {
        {"mean_a", JsonNumber(c.meanA)},
        {"mean_b", JsonNumber(c.meanB)},
        {"difference", JsonNumber(c.difference)},
        {"ci", {JsonNumber(c.low), JsonNumber(c.high)}},
        {"t", JsonNumber(c.t)},
        {"p", JsonNumber(c.p && *c.p > 0 ? c.p : std::nullopt)},
        // A p below the least double is no number JSON can hold, but a test was made.
        {"p_underflow", c.p && *c.p == 0},
        {"significant", c.significant}};
  }
  return {{"runs", totals.runs}, {"first_seed", firstSeed}, {"confidence", confidence}, {"figures", figures}};
}

// One row per seed: the seed, then A's figures, then B's, as the batch's CSV writes them.
std::string PairedCsvHeader() {
  std::string header = "seed";
  for (const char* side : {"a", "b"}) {
    for (const Figure& f : Figures()) header += fmt::format(",{}_{}", side, f.name);
  }
  return header + "\n";
}

void AppendPairedCsvRows(std::string& csv, std::uint32_t firstSeed, std::span<const FigureRow> pairedRows) {
  // Stepping by pairs leaves out a last row without a partner, and the bound is written as r + 1
  // so that an empty span does not wrap below zero.
  for (std::size_t r = 0; r + 1 < pairedRows.size(); r += 2) {
    std::string a, b;
    AppendCsvFields(a, pairedRows[r]);
    AppendCsvFields(b, pairedRows[r + 1]);
    // Rows 6 and 7 are the fourth pair, so their seed is firstSeed + 3. The format puts no commas
    // between its parts and relies on AppendCsvFields for them.
    csv += fmt::format("{}{}{}\n", firstSeed + static_cast<std::uint32_t>(r / 2), a, b);
  }
}
