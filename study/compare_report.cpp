/*
 * Writes paired comparisons as text tables, JSON and CSV, once for two scenarios and once for
 * several. The statistics come from CompareFigure, or from CompareFigureAcross where p-values have
 * to be adjusted over the pairs; the code here lays them out. Text and JSON start from finished
 * totals, while the CSV functions append to a string from the raw rows, so they can be called for
 * one stretch of seeds after another. The rows must come grouped by seed and, within a seed, in
 * scenario order, since a row's scenario and seed are told by its position alone.
 */
#include "study/compare_report.h"

#include <fmt/format.h>

#include "study/batch_csv.h"
#include "study/batch_report.h"

using Json = nlohmann::ordered_json;

std::string ComparisonHeading(int runs, std::uint32_t firstSeed, const MixSet& a, const MixSet& b) {
  // The first seed is one of the runs, so 50 runs from seed 10 end at seed 59.
  return fmt::format("{} runs on seeds {} to {}, the same for both\nA: {}\nB: {}", runs, firstSeed,
                     firstSeed + static_cast<std::uint32_t>(runs - 1), MixesText(a), MixesText(b));
}

std::string PValueText(const std::optional<double>& p) {
  if (!p) return "-";
  // A p that underflowed to exactly 0 also takes this branch, which keeps it apart from the "-" of
  // a comparison without a test.
  return *p < kLeastPrintedP ? "<1e-300" : fmt::format("{:.3g}", *p);
}

std::string CompareText(const ComparisonTotals& totals, double confidence, const std::string& heading) {
  const double percent = confidence * 100;  // for the significance level
  // The confidence goes through PercentText because the six digits of {:g} would turn 99.99999
  // into 100. For the level left over {:g} is the better choice, as it hides the rounding error of
  // the subtraction.
  std::string text = fmt::format(
      "{}\ndifference B - A per run, its {}% confidence interval, the paired t test; * significant at the "
      "{:g}% "
      "level\n\n",
      heading, PercentText(confidence), 100 - percent);
  text += fmt::format("{:<16}{:>10}{:>10}{:>12}   {:<26}{:>9}{:>11}\n", "figure", "mean A", "mean B",
                      "difference", "confidence interval", "t", "p");
  for (int i = 0; i < kFigureCount; ++i) {
    const Figure& figure = Figures()[static_cast<std::size_t>(i)];
    const FigureComparison c = CompareFigure(totals, i, confidence);
    const int d = figure.decimals;
    // The interval is joined into one string first so that it can be padded as a single column; a
    // missing one shows one dash, not "- to -".
    const std::string interval = c.low ? fmt::format("{} to {}", Fixed(c.low, d), Fixed(c.high, d)) : "-";
    text += fmt::format("{:<16}{:>10}{:>10}{:>12}   {:<26}{:>9}{:>11}{}\n", figure.name, Fixed(c.meanA, d),
                        Fixed(c.meanB, d), Fixed(c.difference, d), interval, Fixed(c.t, 2), PValueText(c.p),
                        c.significant ? " *" : "");
  }
  return text;
}

namespace {

Json FigureJson(const FigureComparison& c) {
  // Makes a p of 0 none, so that it is written as null. Readers tell the two kinds of null apart
  // by p_underflow: true means a test was made, false that there was none.
  const auto positive = [](const std::optional<double>& p) { return p && *p > 0 ? p : std::nullopt; };
  // The outer braces become a JSON object because each entry is a pair that starts with a string.
  // The inner braces of "ci" hold numbers or nulls, so they become an array of two.
  return {{"mean_a", JsonNumber(c.meanA)},
          {"mean_b", JsonNumber(c.meanB)},
          {"difference", JsonNumber(c.difference)},
          {"ci", {JsonNumber(c.low), JsonNumber(c.high)}},
          {"t", JsonNumber(c.t)},
          {"p", JsonNumber(positive(c.p))},
          {"p_holm", JsonNumber(positive(c.pHolm))},  // 0 only where p is: p_underflow says so
          // A p below the least double is no number JSON can hold, but a test was made.
          {"p_underflow", c.p && *c.p == 0},
          {"significant", c.significant}};
}

Json MixesJson(const MixSet& mixes) {
  Json json = Json::object();
  for (Approach a : kApproaches) {
    const MovementMix& m = mixes[a];
    // operator[] appends a key that is new to an ordered_json, so the approaches keep the order of
    // kApproaches.
    json[std::string(1, ApproachLetter(a))] = {
        {"straight", m.Straight}, {"right", m.Right}, {"exit", m.Exit}};
  }
  return json;
}

}  // namespace

const char* const kHolmMeaning =
    "Holm's adjustment of the p-values over the pairs compared keeps the chance that any of them shows a "
    "difference where there is none at most the significance level, which testing each pair at that level "
    "alone does not";

// Gives the unadjusted comparison of two scenarios: CompareFigure sets pHolm to p, so p_holm
// repeats p in each figure here.
Json CompareJson(const ComparisonTotals& totals, std::uint32_t firstSeed, double confidence) {
  Json figures = Json::object();
  for (int i = 0; i < kFigureCount; ++i)
    figures[Figures()[static_cast<std::size_t>(i)].name] = FigureJson(CompareFigure(totals, i, confidence));
  return {{"runs", totals.runs}, {"first_seed", firstSeed}, {"confidence", confidence}, {"figures", figures}};
}

std::string ScenarioName(int scenario) { return scenario == 0 ? "A" : fmt::format("B{}", scenario); }

std::string ScenariosHeading(int runs, std::uint32_t firstSeed, const std::vector<MixSet>& scenarios) {
  std::string heading = fmt::format("{} runs on seeds {} to {}, the same for every scenario", runs, firstSeed,
                                    firstSeed + static_cast<std::uint32_t>(runs - 1));
  for (std::size_t i = 0; i < scenarios.size(); ++i)
    heading += fmt::format("\n{}: {}", ScenarioName(static_cast<int>(i)), MixesText(scenarios[i]));
  return heading;
}

std::string CompareScenariosText(const ScenarioComparison& compared, double confidence,
                                 const std::string& heading) {
  const double percent = confidence * 100;
  std::string text = fmt::format(
      "{}\nper pair the difference per run, its {}% confidence interval, the paired t test and its p "
      "adjusted "
      "(Holm) over the {} pairs; * significant at the {:g}% level after the adjustment.\n{}.\n",
      heading, PercentText(confidence), compared.pairs.size(), 100 - percent, kHolmMeaning);
  // Holm's adjustment of a figure needs that figure's p-values from all pairs at once, but the
  // table is printed pair by pair. So everything is computed first, by figure and then by pair,
  // and read the other way round below. The adjustment runs over the pairs of one figure, not over
  // the figures.
  std::vector<std::vector<FigureComparison>> byFigure;
  for (int i = 0; i < kFigureCount; ++i) byFigure.push_back(CompareFigureAcross(compared, i, confidence));
  for (std::size_t pair = 0; pair < compared.pairs.size(); ++pair) {
    const auto [first, second] = compared.pairs[pair];
    const std::string a = ScenarioName(first), b = ScenarioName(second);
    // The later scenario is named first because the differences are second - first: the pair (0,
    // 1) is headed "B1 - A", with A's mean in the first column.
    text += fmt::format("\n{} - {}\n{:<16}{:>10}{:>10}{:>12}   {:<26}{:>9}{:>11}{:>11}\n", b, a, "figure",
                        "mean " + a, "mean " + b, "difference", "confidence interval", "t", "p", "p Holm");
    for (int i = 0; i < kFigureCount; ++i) {
      const Figure& figure = Figures()[static_cast<std::size_t>(i)];
      const FigureComparison& c = byFigure[static_cast<std::size_t>(i)][pair];
      const int d = figure.decimals;
      const std::string interval = c.low ? fmt::format("{} to {}", Fixed(c.low, d), Fixed(c.high, d)) : "-";
      text += fmt::format("{:<16}{:>10}{:>10}{:>12}   {:<26}{:>9}{:>11}{:>11}{}\n", figure.name,
                          Fixed(c.meanA, d), Fixed(c.meanB, d), Fixed(c.difference, d), interval,
                          Fixed(c.t, 2), PValueText(c.p), PValueText(c.pHolm), c.significant ? " *" : "");
    }
  }
  return text;
}

Json CompareScenariosJson(const ScenarioComparison& compared, const std::vector<MixSet>& scenarios,
                          std::uint32_t firstSeed, double confidence) {
  Json named = Json::array();
  for (std::size_t i = 0; i < scenarios.size(); ++i)
    named.push_back({{"name", ScenarioName(static_cast<int>(i))}, {"mixes", MixesJson(scenarios[i])}});
  // One object per pair, filled side by side: the outer loop goes by figure, as the adjustment
  // requires, and each pass adds that figure to every pair's object.
  std::vector<Json> figures(compared.pairs.size(), Json::object());
  for (int i = 0; i < kFigureCount; ++i) {
    const std::vector<FigureComparison> across = CompareFigureAcross(compared, i, confidence);
    for (std::size_t pair = 0; pair < across.size(); ++pair)
      figures[pair][Figures()[static_cast<std::size_t>(i)].name] = FigureJson(across[pair]);
  }
  Json comparisons = Json::array();
  for (std::size_t pair = 0; pair < compared.pairs.size(); ++pair) {
    comparisons.push_back({{"a", ScenarioName(compared.pairs[pair].first)},
                           {"b", ScenarioName(compared.pairs[pair].second)},
                           {"figures", figures[pair]}});
  }
  // Each run is added to all pairs alike, so the first pair's count stands for the rest. With
  // fewer than two scenarios there are no pairs and the count is 0.
  const std::int64_t runs = compared.totals.empty() ? 0 : compared.totals.front().runs;
  // With 0 runs the maximum below makes last_seed equal first_seed, where a plain runs - 1 would
  // step back before it.
  return {{"scenarios", named},
          {"runs", runs},
          {"first_seed", firstSeed},
          {"last_seed", firstSeed + static_cast<std::uint32_t>(std::max<std::int64_t>(runs, 1) - 1)},
          {"confidence", confidence},
          {"comparisons", comparisons}};
}

// One row per seed: the seed, then A's figures, then B's, as the batch's CSV writes them.
std::string PairedCsvHeader() {
  std::string header = "seed";
  // The columns are told apart by prefix, "a_" and then "b_"; the order has to match the one in
  // which AppendPairedCsvRows writes its fields.
  for (const char* side : {"a", "b"}) {
    for (const Figure& f : Figures()) header += fmt::format(",{}_{}", side, f.name);
  }
  return header + "\n";
}

// `firstSeed` is the seed of the first pair in this span, not of the whole study, so a caller that
// appends in parts has to advance it. A last row without its partner is not written.
void AppendPairedCsvRows(std::string& csv, std::uint32_t firstSeed, std::span<const FigureRow> pairedRows) {
  for (std::size_t r = 0; r + 1 < pairedRows.size(); r += 2) {
    std::string a, b;
    AppendCsvFields(a, pairedRows[r]);
    AppendCsvFields(b, pairedRows[r + 1]);
    // Two rows make one seed: rows 6 and 7 belong to firstSeed + 3. Nothing is put between the
    // three parts here, so the separators have to come with the fields.
    csv += fmt::format("{}{}{}\n", firstSeed + static_cast<std::uint32_t>(r / 2), a, b);
  }
}

std::string ScenariosCsvHeader(int scenarios) {
  std::string header = "seed";
  for (int s = 0; s < scenarios; ++s) {
    // Numbered even when there is a single B: two scenarios give "a_" and "b1_", where
    // PairedCsvHeader gives "a_" and "b_".
    const std::string name = s == 0 ? "a" : fmt::format("b{}", s);
    for (const Figure& f : Figures()) header += fmt::format(",{}_{}", name, f.name);
  }
  return header + "\n";
}

// `scenarios` must be at least 1, as it is both the loop's step and the divisor that yields the
// seed. With 3 scenarios and 7 rows, rows 0 to 2 go to firstSeed, rows 3 to 5 to the next seed,
// and row 6, an incomplete run, is left out.
void AppendScenariosCsvRows(std::string& csv, std::uint32_t firstSeed, int scenarios,
                            std::span<const FigureRow> rows) {
  const auto n = static_cast<std::size_t>(scenarios);
  for (std::size_t r = 0; r + n <= rows.size(); r += n) {
    csv += fmt::format("{}", firstSeed + static_cast<std::uint32_t>(r / n));
    for (std::size_t s = 0; s < n; ++s) AppendCsvFields(csv, rows[r + s]);
    csv += "\n";
  }
}
