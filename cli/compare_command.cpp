// vok-sim compare: two scenarios on the same seeds, and whether their figures differ.
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <string>

#include "cli/command.h"
#include "cli/output_file.h"
#include "request/compare_request.h"
#include "study/compare_report.h"
#include "study/comparison.h"

namespace {

class CompareCommand final : public Command {
 public:
  std::string Name() const override { return "compare"; }

  void AddTo(CLI::App& app) override {
    CLI::App* compare = app.add_subcommand(
        "compare",
        "Play two scenarios on the same seeds and test whether their figures differ (paired t test)");
    options_.AddTo(*compare, CompareParameters());
    plot_.AddTo(*compare, "--plot", "Also draw the differences with their intervals to this file (PNG)",
                ".png");
    csv_.AddTo(*compare, "--csv", "Also write one row per seed with both scenarios' figures");
    compare->add_flag("--json", json_, "Print the comparison as one JSON object");
  }

  int Run(const CommandContext& context) override {
    const CompareRequest request = ReadCompareRequest(options_.Given());
    const MixSet scenarios[] = {request.a, request.b};
    const BatchPlan plan = request.Plan();
    MediaModule* media = plot_.Media();
    OutputFiles outputs(context.out);
    OutputFile* csv = csv_.In(outputs);
    OutputFile* plot = plot_.In(outputs);
    outputs.Open();

    ComparisonTotals totals;
    if (csv) csv->Write(PairedCsvHeader());
    std::string rowsText;
    WithProgressBar(context, plan.runs, [&](const auto& progress) {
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
    const std::string heading = ComparisonHeading(plan.runs, plan.firstSeed, request.a, request.b);
    if (plot) WriteMade(*plot, media->Comparison(totals, request.confidence, heading));
    outputs.Commit(json_ ? CompareJson(totals, plan.firstSeed, request.confidence).dump() + "\n"
                         : CompareText(totals, request.confidence, heading));
    return 0;
  }

 private:
  RequestOptions options_;
  FileOption plot_, csv_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeCompareCommand() { return std::make_unique<CompareCommand>(); }
