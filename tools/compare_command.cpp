// vok-sim compare: two scenarios on the same seeds, and whether their figures differ.
#include <fmt/ostream.h>

#include <string>

#include "tools/batch_csv.h"
#include "tools/batch_report.h"
#include "tools/command.h"
#include "tools/compare_plot.h"
#include "tools/comparison.h"
#include "tools/output_file.h"

namespace {

using Json = nlohmann::ordered_json;

// The seed range is inclusive, so 10 runs from seed 5 read "5 to 14".
std::string Heading(int runs, std::uint32_t firstSeed, const MixSet& a, const MixSet& b) {
  return fmt::format("{} runs on seeds {} to {}, the same for both\nA: {}\nB: {}", runs, firstSeed,
                     firstSeed + static_cast<std::uint32_t>(runs - 1), MixesText(a), MixesText(b));
}

// A p-value to three digits; one too small for a double is below the least one there is.
std::string PValueText(const std::optional<double>& p) {
  if (!p) return "-";
  return *p == 0 ? "<1e-300" : fmt::format("{:.3g}", *p);
}

std::string CompareText(const ComparisonTotals& totals, double confidence, const std::string& heading) {
  // A confidence of 0.95 is worded as a 95% interval and, as its complement, the 5% significance
  // level.
  const double percent = confidence * 100;
  std::string text = fmt::format(
      "{}\ndifference B - A per run, its {:g}% confidence interval, the paired t test; * significant at the "
      "{:g}% "
      "level\n\n",
      heading, percent, 100 - percent);
  text += fmt::format("{:<16}{:>10}{:>10}{:>12}   {:<26}{:>9}{:>11}\n", "figure", "mean A", "mean B",
                      "difference", "confidence interval", "t", "p");
  for (int i = 0; i < kFigureCount; ++i) {
    const Figure& figure = Figures()[static_cast<std::size_t>(i)];
    const FigureComparison c = CompareFigure(totals, i, confidence);
    const int d = figure.decimals;
    // Only the low end is tested, so this relies on CompareFigure giving both ends or neither.
    const std::string interval = c.low ? fmt::format("{} to {}", Fixed(c.low, d), Fixed(c.high, d)) : "-";
    // The widths repeat those of the heading row, so change both together. The star follows the
    // last column and therefore shifts nothing.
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
    // The pair under "ci" holds numbers or nulls, not key and value pairs, so nlohmann builds the
    // array [low, high] from it. A figure without a value stays in the object with nulls, and
    // unlike in the text nothing is rounded to the figure's decimals or marked as significant.
    figures[Figures()[static_cast<std::size_t>(i)].name] = {{"mean_a", JsonNumber(c.meanA)},
                                                            {"mean_b", JsonNumber(c.meanB)},
                                                            {"difference", JsonNumber(c.difference)},
                                                            {"ci", {JsonNumber(c.low), JsonNumber(c.high)}},
                                                            {"t", JsonNumber(c.t)},
                                                            {"p", JsonNumber(c.p)}};
  }
  return {{"runs", totals.runs}, {"first_seed", firstSeed}, {"confidence", confidence}, {"figures", figures}};
}

// One row per seed: the seed, then A's figures, then B's, as the batch's CSV writes them.
std::string PairedCsvHeader() {
  // The order of the names must stay that of AppendPairedCsvRows: all "a_" columns, then all "b_"
  // columns, each set in the order of Figures().
  std::string header = "seed";
  for (const char* side : {"a", "b"}) {
    for (const Figure& f : Figures()) header += fmt::format(",{}_{}", side, f.name);
  }
  return header + "\n";
}

// The rows alternate between A and B: rows 0 and 1 belong to firstSeed, rows 2 and 3 to firstSeed
// + 1, so r = 4 gives firstSeed + 2. AppendCsvFields puts a comma before each field, which is why
// none is written after the seed or between the two sides.
void AppendPairedCsvRows(std::string& csv, std::uint32_t firstSeed, std::span<const FigureRow> pairedRows) {
  // Testing r + 1 against the size, rather than r against size - 1, keeps an empty span from
  // wrapping the unsigned size.
  for (std::size_t r = 0; r + 1 < pairedRows.size(); r += 2) {
    std::string a, b;
    AppendCsvFields(a, pairedRows[r]);
    AppendCsvFields(b, pairedRows[r + 1]);
    csv += fmt::format("{}{}{}\n", firstSeed + static_cast<std::uint32_t>(r / 2), a, b);
  }
}

// Plays both scenarios seed by seed and feeds each block of rows to the totals and, if asked for,
// to the CSV. The plot and the printed report are then made from the totals alone, so the single
// rows need not be kept.
class CompareCommand final : public Command {
 public:
  std::string Name() const override { return "compare"; }

  void AddTo(CLI::App& app) override {
    CLI::App* compare = app.add_subcommand(
        "compare",
        "Play two scenarios on the same seeds and test whether their figures differ (paired t test)");
    a_.AddTo(*compare, "--a", "Scenario A. ");
    b_.AddTo(*compare, "--b", "Scenario B. ");
    // At least two runs, since a paired t test needs the spread of the differences, which a single
    // pair does not have.
    AddWholeNumberOption(*compare, "--runs", runs_, "Runs of each scenario", 2, kMostRuns)->required();
    seed_.AddTo(*compare,
                "Seed of the first run; run i of both scenarios has seed S + i (default: from the clock)");
    compare
        ->add_option("--confidence", confidence_,
                     "Confidence level of the intervals and tests (default 0.95)")
        ->check(RealBetween(0, 1));
    AddThreadsOption(*compare, threads_);
    plot_.AddTo(*compare, "--plot", "Also draw the differences with their intervals to this file (PNG)");
    csv_.AddTo(*compare, "--csv", "Also write one row per seed with both scenarios' figures");
    compare->add_flag("--json", json_, "Print the comparison as one JSON object");
  }

  int Run(const CommandContext& context) override {
    // A must stay at index 0 and B at 1: the rows are read as A, B pairs, and the heading names
    // the scenarios by these positions.
    const MixSet scenarios[] = {a_.Mixes(), b_.Mixes()};
    // FirstOfSeeds throws if the last seed would not fit 32 bits; the seed additions in Heading
    // and in the CSV rows rely on that.
    const BatchPlan plan{scenarios[0], seed_.FirstOfSeeds(context.clock, runs_), runs_, threads_};
    OutputFiles outputs(context.out);
    OutputFile* csv = csv_.In(outputs);
    OutputFile* plot = plot_.In(outputs);
    // Both files are requested from outputs before this call and written only after it, so a new
    // output option belongs above this line. Either pointer may be null, hence the tests before
    // each use.
    outputs.Open();

    ComparisonTotals totals;
    if (csv) csv->Write(PairedCsvHeader());
    // Kept outside the callback so that its storage is reused from one block of rows to the next.
    std::string rowsText;
    WithProgressBar(context, runs_, [&](const auto& progress) {
      PlayScenarios(
          plan, scenarios,
          [&](std::uint32_t firstSeed, std::span<const FigureRow> rows) {
            totals.Add(rows);
            if (!csv) return;
            rowsText.clear();
            AppendPairedCsvRows(rowsText, firstSeed, rows);
            csv->Write(rowsText);
          },
          progress);
      // WithProgressBar stores what the work returns in a variable, so the lambda has to return a
      // value even though it is not used.
      return 0;
    });
    const std::string heading = Heading(runs_, plan.firstSeed, scenarios[0], scenarios[1]);
    if (plot) plot->Write(PlotComparison(totals, confidence_, heading));
    // Comes after the last Write and before the report, so if committing throws, no report is
    // printed.
    outputs.Commit();
    if (json_) {
      fmt::print(context.out, "{}\n", CompareJson(totals, plan.firstSeed, confidence_).dump());
    } else {
      fmt::print(context.out, "{}", CompareText(totals, confidence_, heading));
    }
    return 0;
  }

 private:
  MixOption a_, b_;
  SeedOption seed_;
  // The 0 is never played: --runs is required and overwrites it.
  int runs_ = 0, threads_ = 1;
  double confidence_ = 0.95;
  FileOption plot_, csv_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeCompareCommand() { return std::make_unique<CompareCommand>(); }
