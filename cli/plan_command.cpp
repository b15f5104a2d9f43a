// vok-sim plan: how many runs give the named figures a stated precision.
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/output_file.h"
#include "request/plan_request.h"
#include "study/figures.h"
#include "study/input_error.h"
#include "study/json_text.h"
#include "study/plan_report.h"
#include "study/replication_plan.h"

namespace {

// The figures' names, a few to a line, for the help.
std::string FigureNamesBlock() {
  std::string block = "Figures (--figure NAME):";
  for (std::size_t i = 0; i < Figures().size(); ++i)
    block += fmt::format("{}{:<17}", i % 5 == 0 ? "\n  " : "", Figures()[i].name);
  // Five names to a row: a break comes before indexes 0, 5, 10 and so on, so the sixth name opens
  // the second row. Each is padded to 17 columns; a longer name is not cut but pushes the rest of
  // its row right.
  return block;
}

// Run only gathers the texts given on the command line; Play does the work from Arguments alone,
// so it can also be called with arguments that did not come from these options.
class PlanCommand final : public Command {
 public:
  std::string Name() const override { return "plan"; }

  void AddTo(CLI::App& app) override {
    CLI::App* plan = app.add_subcommand(
        "plan",
        "Find how many runs give the mean of each named figure a confidence interval no wider than a target");
    options_.AddTo(*plan, PlanParameters());
    plan->footer(FigureNamesBlock());
    // CLI11 writes into json_ when it parses, after this call has returned, so the command object
    // must outlive the parse.
    plan->add_flag("--json", json_, "Print the plan as one JSON object");
    AddSaveStudy(*plan, save_);
  }

  int Run(const CommandContext& context) override {
    return Play(context, options_.Given(), {nullptr, nullptr, &save_, json_});
  }

  int Play(const CommandContext& context, const Arguments& arguments, const StudyOutputs& study) override {
    const ReplicationRequest request = ReadPlanRequest(arguments);
    OutputFiles outputs(context.out);
    OutputFile* saved = SavedStudyIn(study, outputs);
    // Comes before the first run, so a path that cannot be written is refused without any runs
    // being spent.
    outputs.Open();
    WriteSavedStudy(saved, Name(), arguments, request.batch.firstSeed);
    const ReplicationPlan plan = WithProgressBar(
        context, request.mostRuns, [&](const auto& progress) { return PlanReplications(request, progress); });
    // The study file is kept where the runs allowed were not enough: played again, it says so again.
    outputs.Commit(study.json ? JsonText(PlanJson(plan, request)) + "\n" : PlanText(plan, request));
    const std::optional<std::string> notMet = PlanNotMetText(plan, request);
    if (!notMet) return 0;
    // Sent to the error stream, which keeps it out of the JSON. Parameter keys mentioned in it
    // become options: half_width reads --half-width.
    fmt::print(context.err, "vok-sim: {}\n", SpellMentions(*notMet, OptionSpelling));
    return kPlanNotMetExitCode;
  }

 private:
  static constexpr int kPlanNotMetExitCode = 1;

  RequestOptions options_;
  FileOption save_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakePlanCommand() { return std::make_unique<PlanCommand>(); }
