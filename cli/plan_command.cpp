// vok-sim plan: how many runs give the named figures a stated precision.
#include <fmt/ostream.h>

#include <limits>
#include <string>

#include "cli/argument_error.h"
#include "cli/command.h"
#include "cli/output_file.h"
#include "study/plan_report.h"
#include "study/replication_plan.h"
#include "study/study_limits.h"

namespace {

// The figures' names, a few to a line, for the help.
std::string FigureNamesBlock() {
  std::string block = "Figures (--figure NAME):";
  for (std::size_t i = 0; i < Figures().size(); ++i)
    block += fmt::format("{}{:<17}", i % 5 == 0 ? "\n  " : "", Figures()[i].name);
  return block;
}

CLI::Validator FigureName() {
  return CLI::Validator(
      [](std::string& name) -> std::string {
        return FigureIndex(name)
                   ? ""
                   : fmt::format("unknown figure '{}' (the figures are listed in --help)", name);
      },
      "", "figure name");
}

class PlanCommand final : public Command {
 public:
  std::string Name() const override { return "plan"; }

  void AddTo(CLI::App& app) override {
    CLI::App* plan = app.add_subcommand(
        "plan",
        "Find how many runs give the mean of each named figure a confidence interval no wider than a target");
    plan->add_option("--figure", figureNames_,
                     "A figure to aim at, by a name listed below; may be repeated (default: every capacity "
                     "and access-space figure)")
        ->type_name("NAME")
        ->check(FigureName())
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    CLI::Option* halfWidth = plan->add_option("--half-width", halfWidth_,
                                              "The widest half-width allowed, in the figure's unit; this or "
                                              "--relative is required")
                                 ->check(PositiveReal());
    CLI::Option* relative =
        plan->add_option("--relative", relative_,
                         "The widest half-width allowed, in percent of the figure's mean; "
                         "this or --half-width is required")
            ->check(RealBetween(0, kMostRelativePercent, true))
            ->excludes(halfWidth);
    halfWidth->excludes(relative);
    halfWidthOption_ = halfWidth;
    relativeOption_ = relative;
    plan->footer(FigureNamesBlock());
    plan->add_option("--confidence", confidence_, "Confidence level of the intervals (default 0.95)")
        ->check(RealBetween(kLeastConfidence, kMostConfidence));
    AddWholeNumberOption(*plan, "--pilot", pilot_, "Runs played before the first estimate (default 10)",
                         kLeastPlannedRuns, kMostRuns);
    AddWholeNumberOption(*plan, "--max-runs", mostRuns_, "The most runs to play (default 1000000)",
                         kLeastPlannedRuns, kMostRuns);
    common_.AddTo(
        *plan,
        "Seed of the first run; the runs have seeds S, S+1, ... (default: drawn at random, and printed)");
    AddThreadsOption(*plan, threads_);
    plan->add_flag("--json", json_, "Print the plan as one JSON object");
  }

  int Run(const CommandContext& context) override {
    if (halfWidthOption_->count() == 0 && relativeOption_->count() == 0)
      throw ArgumentError("--half-width",
                          "one of --half-width and --relative is required: give the target as "
                          "--half-width E in the figure's unit or --relative P in percent of its mean");
    if (const std::string problem = ConfidenceProblem(confidence_); !problem.empty())
      throw ArgumentError("--confidence", problem);
    if (pilot_ > mostRuns_)
      throw ArgumentError("--pilot",
                          fmt::format("{} pilot runs are more than --max-runs {}", pilot_, mostRuns_));
    ReplicationRequest request;
    request.batch = {common_.Mixes(), common_.FirstOfSeeds(mostRuns_), 0, threads_};
    for (const std::string& name : figureNames_) {
      const int index = *FigureIndex(name);
      if (std::find(request.figures.begin(), request.figures.end(), index) == request.figures.end())
        request.figures.push_back(index);
    }
    if (request.figures.empty()) {
      const auto& defaults = CapacityAndAccessFigures();
      request.figures.assign(defaults.begin(), defaults.end());
    }
    if (halfWidthOption_->count() > 0) request.halfWidth = halfWidth_;
    if (relativeOption_->count() > 0) request.relative = relative_;
    request.confidence = confidence_;
    request.pilot = pilot_;
    request.mostRuns = mostRuns_;

    const ReplicationPlan plan = WithProgressBar(
        context, mostRuns_, [&](const auto& progress) { return PlanReplications(request, progress); });
    if (json_) {
      fmt::print(context.out, "{}\n", PlanJson(plan, request).dump());
    } else {
      fmt::print(context.out, "{}", PlanText(plan, request));
    }
    if (plan.met) return 0;
    fmt::print(context.err, "vok-sim: --max-runs {} reached before every interval was narrow enough\n",
               mostRuns_);
    return kPlanNotMetExitCode;
  }

 private:
  static constexpr int kPlanNotMetExitCode = 1;

  std::vector<std::string> figureNames_;
  double halfWidth_ = 0, relative_ = 0, confidence_ = 0.95;
  CLI::Option* halfWidthOption_ = nullptr;
  CLI::Option* relativeOption_ = nullptr;
  int pilot_ = 10, mostRuns_ = kMostRuns, threads_ = 1;
  MixAndSeedOptions common_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakePlanCommand() { return std::make_unique<PlanCommand>(); }
