// vok-sim compare: two scenarios on the same seeds, and whether their figures differ.
#include <fmt/ostream.h>

#include <string>

#include "cli/argument_error.h"
#include "cli/command.h"
#include "cli/output_file.h"
#include "study/batch_report.h"
#include "study/compare_report.h"
#include "study/comparison.h"
#include "study/study_limits.h"

namespace {

class CompareCommand final : public Command {
 public:
  std::string Name() const override { return "compare"; }

  void AddTo(CLI::App& app) override {
    CLI::App* compare = app.add_subcommand(
        "compare",
        "Play two scenarios on the same seeds and test whether their figures differ (paired t test)");
    a_.AddTo(*compare, "--a", "Scenario A. ");
    b_.AddTo(*compare, "--b", "Scenario B. ");
    AddWholeNumberOption(*compare, "--runs", runs_, "Runs of each scenario", kLeastComparedRuns, kMostRuns)
        ->required();
    seed_.AddTo(*compare,
                "Seed of the first run; run i of both scenarios has seed S + i (default: drawn at random, "
                "and printed)");
    compare
        ->add_option("--confidence", confidence_,
                     "Confidence level of the intervals and tests (default 0.95)")
        ->check(RealBetween(kLeastConfidence, kMostConfidence));
    AddThreadsOption(*compare, threads_);
    plot_.AddTo(*compare, "--plot", "Also draw the differences with their intervals to this file (PNG)",
                ".png");
    csv_.AddTo(*compare, "--csv", "Also write one row per seed with both scenarios' figures");
    compare->add_flag("--json", json_, "Print the comparison as one JSON object");
  }

  int Run(const CommandContext& context) override {
    if (const std::string problem = ConfidenceProblem(confidence_); !problem.empty())
      throw ArgumentError("--confidence", problem);
    const MixSet scenarios[] = {a_.Mixes(), b_.Mixes()};
    if (scenarios[0] == scenarios[1]) {
      throw ArgumentError(b_.Given() ? "--b" : "--a",
                          fmt::format("A and B are the same scenario ({}), so every difference would be 0; "
                                      "give B's mix, such as --b W=60/20/13",
                                      MixesText(scenarios[0])));
    }
    const BatchPlan plan{scenarios[0], seed_.FirstOfSeeds(runs_), runs_, threads_};
    MediaModule* media = plot_.Media();
    OutputFiles outputs(context.out);
    OutputFile* csv = csv_.In(outputs);
    OutputFile* plot = plot_.In(outputs);
    outputs.Open();

    ComparisonTotals totals;
    if (csv) csv->Write(PairedCsvHeader());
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
      return 0;
    });
    const std::string heading = ComparisonHeading(runs_, plan.firstSeed, scenarios[0], scenarios[1]);
    if (plot) WriteMade(*plot, media->Comparison(totals, confidence_, heading));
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
  int runs_ = 0, threads_ = 1;
  double confidence_ = 0.95;
  FileOption plot_, csv_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeCompareCommand() { return std::make_unique<CompareCommand>(); }
