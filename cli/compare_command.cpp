// vok-sim compare: scenarios on the same seeds, and whether their figures differ.
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <string>

#include "cli/command.h"
#include "cli/output_file.h"
#include "request/compare_request.h"
#include "study/compare_report.h"
#include "study/comparison.h"
#include "study/json_text.h"

namespace {

// Holds two ways of comparing behind one Play: a single B is handled there, and further ones go to
// PlayMany, which has its own totals, table and report. A change to the outputs usually has to be
// made in both.
class CompareCommand final : public Command {
 public:
  std::string Name() const override { return "compare"; }

  void AddTo(CLI::App& app) override {
    CLI::App* compare = app.add_subcommand(
        "compare",
        "Play two scenarios on the same seeds and test whether their figures differ (paired t test)");
    // Setting a footer here replaces the inherited one with the exit statuses; MakeCommandLine
    // appends those again once the commands are declared.
    compare->footer(
        fmt::format("Each --b is one scenario B, its approaches apart by commas (--b W=60/20/13,S=50/20/10). "
                    "With several\n"
                    "(--b W=60/20/13 --b W=80/10/7), each B is tested against A and the others, and the "
                    "p-values of each\n"
                    "figure are adjusted over the pairs (Holm). {}.",
                    kHolmMeaning));
    options_.AddTo(*compare, CompareParameters());
    plot_.AddTo(*compare, "--plot", "Also draw the differences with their intervals to this file (PNG)",
                ".png");
    csv_.AddTo(*compare, "--csv", "Also write one row per seed with both scenarios' figures");
    compare->add_flag("--json", json_, "Print the comparison as one JSON object");
    AddSaveStudy(*compare, save_);
  }

  int Run(const CommandContext& context) override {
    return Play(context, options_.Given(), {&csv_, &plot_, &save_, json_});
  }

  bool Writes(std::string_view option) const override { return option == "--csv" || option == "--plot"; }

  int Play(const CommandContext& context, const Arguments& arguments, const StudyOutputs& study) override {
    const CompareRequest request = ReadCompareRequest(arguments);
    // The choice is made before any output exists, because PlayMany opens its own. With one --b,
    // more is empty and the code below runs; `--b W=60/20/13 --b W=80/10/7` goes to PlayMany.
    if (!request.more.empty()) return PlayMany(context, arguments, study, request);
    // A stands first and B second, the same order as in the heading below.
    const MixSet scenarios[] = {request.a, request.b};
    const BatchPlan plan = request.Plan();
    OutputFiles outputs(context.out);
    const auto [media, csv, plot] = OpenStudyFiles(study, outputs, Name(), arguments, request.firstSeed);

    ComparisonTotals totals;
    if (csv) csv->Write(PairedCsvHeader());
    std::string rowsText;
    // The bar's total is the number of runs in the plan, not that number times the two scenarios.
    WithProgressBar(context, plan.runs, [&](const auto& progress) {
      PlayScenarios(
          plan, scenarios,
          [&](std::uint32_t firstSeed, std::span<const FigureRow> rows) {
            // The totals take in the block whether or not a CSV was asked for; the early return
            // below skips only the writing of rows.
            totals.Add(rows);
            if (!csv) return;
            // The text is reused from block to block and has to be emptied first, or earlier seeds
            // would appear twice in the file.
            rowsText.clear();
            AppendPairedCsvRows(rowsText, firstSeed, rows);
            csv->Write(rowsText);
          },
          progress);
      return 0;
    });
    // The picture and the text report share this heading; the JSON is built from the totals, the
    // first seed and the confidence instead.
    const std::string heading = ComparisonHeading(plan.runs, plan.firstSeed, request.a, request.b);
    // A picture that cannot be made stops the command here, before the comparison is committed.
    if (plot) WriteMade(*plot, media->Comparison(totals, request.confidence, heading));
    outputs.Commit(study.json ? JsonText(CompareJson(totals, plan.firstSeed, request.confidence)) + "\n"
                              : CompareText(totals, request.confidence, heading));
    return 0;
  }

 private:
  // A and several Bs: every pair tested, Holm-adjusted over the pairs.
  int PlayMany(const CommandContext& context, const Arguments& arguments, const StudyOutputs& study,
               const CompareRequest& request) {
    const std::vector<MixSet> scenarios = request.Scenarios();
    // The same count, A included, sizes the comparison, the CSV header and the CSV rows, so the
    // columns agree. Testing all pairs of n scenarios means n(n-1)/2 tests for a figure: 3 for A
    // and two Bs, 6 for A and three.
    const int count = static_cast<int>(scenarios.size());
    const BatchPlan plan = request.Plan();
    OutputFiles outputs(context.out);
    const auto [media, csv, plot] = OpenStudyFiles(study, outputs, Name(), arguments, request.firstSeed);

    ScenarioComparison compared(count);
    if (csv) csv->Write(ScenariosCsvHeader(count));
    std::string rowsText;
    WithProgressBar(context, plan.runs, [&](const auto& progress) {
      // The scenarios are played under one plan, so they share its seeds, which is what lets their
      // figures be compared pair by pair.
      PlayScenarios(
          plan, scenarios,
          [&](std::uint32_t firstSeed, std::span<const FigureRow> rows) {
            compared.Add(rows);
            if (!csv) return;
            rowsText.clear();
            AppendScenariosCsvRows(rowsText, firstSeed, count, rows);
            csv->Write(rowsText);
          },
          progress);
      return 0;
    });
    const std::string heading = ScenariosHeading(plan.runs, plan.firstSeed, scenarios);
    if (plot) WriteMade(*plot, media->Comparisons(compared, request.confidence, heading));
    // As with two scenarios, the report is committed last, after the CSV rows and the picture have
    // been written.
    outputs.Commit(
        study.json
            ? JsonText(CompareScenariosJson(compared, scenarios, plan.firstSeed, request.confidence)) + "\n"
            : CompareScenariosText(compared, request.confidence, heading));
    return 0;
  }

  // The parser writes into these members after AddTo has returned, so the command has to outlive
  // the parsing.
  RequestOptions options_;
  FileOption plot_, csv_, save_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeCompareCommand() { return std::make_unique<CompareCommand>(); }
