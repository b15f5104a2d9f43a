// vok-sim sweep: one approach's Straight share varied over a range, many runs at each share,
// and a plot of what its capacity and access spaces do.
#include <fmt/ostream.h>

#include <algorithm>
#include <optional>
#include <string>

#include "cli/argument_error.h"
#include "cli/command.h"
#include "cli/output_file.h"
#include "study/argument_readers.h"
#include "study/batch.h"
#include "study/batch_report.h"
#include "study/study_limits.h"
#include "study/sweep.h"
#include "study/sweep_report.h"

namespace {

constexpr int kDefaultRunsPerPoint = 100;

class SweepCommand final : public Command {
 public:
  std::string Name() const override { return "sweep"; }

  void AddTo(CLI::App& app) override {
    CLI::App* sweep = app.add_subcommand(
        "sweep",
        "Vary one approach's Straight share, play runs at each share, and plot capacity and access spaces");
    sweep->add_option("--approach", approach_, "The approach to vary")
        ->transform(ApproachGrammar())
        ->type_name("W|S|E|N")
        ->required();
    sweep->add_option("--straight", shares_, "Straight shares in percent, e.g. 0:100:10")
        ->type_name("FROM:TO:STEP")
        ->check(ShareRangeGrammar())
        ->required();
    runsOption_ =
        AddWholeNumberOption(*sweep, "--runs", runs_,
                             fmt::format("Runs at each share (default {}; at most {} over all shares)",
                                         kDefaultRunsPerPoint, kMostRuns),
                             1, kMostRuns);
    plot_.AddTo(*sweep, "--plot", "Also draw the plot to this file (PNG)", ".png");
    csv_.AddTo(*sweep, "--csv", "Also write one row per share with its means and deviations to this file");
    common_.AddTo(*sweep, "Seed of the first run at each share (default: drawn at random, and printed)");
    AddThreadsOption(*sweep, threads_);
    sweep->add_flag("--json", json_, "Print every figure's summary at every share as one JSON object");
  }

  int Run(const CommandContext& context) override {
    const SweepPlan plan = Plan();
    MediaModule* media = plot_.Media();
    OutputFiles outputs(context.out);
    OutputFile* plot = plot_.In(outputs);
    OutputFile* csv = csv_.In(outputs);
    outputs.Open();

    const int totalRuns = plan.runsPerPoint * static_cast<int>(plan.shares.Shares().size());
    const std::vector<SweepPoint> points =
        WithProgressBar(context, totalRuns, [&](const auto& progress) { return PlaySweep(plan, progress); });
    if (plot) WriteMade(*plot, media->Sweep(plan.approach, plan.shares.Shares(), points));
    if (csv) csv->Write(SweepCsv(plan, points));
    outputs.Commit();
    if (json_) {
      fmt::print(context.out, "{}\n", SweepJson(plan, points).dump());
    } else {
      fmt::print(context.out, "{}", SweepText(plan, points));
    }
    return 0;
  }

 private:
  SweepPlan Plan() const {
    SweepPlan plan{};
    plan.approach = approach_;
    plan.shares = *ReadShareRange(shares_).value;
    const int points = static_cast<int>(plan.shares.Shares().size());
    const int mostPerPoint = MostRunsPerShare(points);
    plan.runsPerPoint = runsOption_->count() > 0 ? runs_ : std::min(kDefaultRunsPerPoint, mostPerPoint);
    if (plan.runsPerPoint > mostPerPoint) {
      throw ArgumentError("--runs", fmt::format("{} shares take at most {} runs each, {} in all; got {}",
                                                points, mostPerPoint, kMostRuns, plan.runsPerPoint));
    }
    plan.otherMixes = common_.Mixes();
    for (const std::string& mix : common_.mix.Arguments()) {
      if (ReadApproachMix(mix).value->approach == plan.approach) {
        throw ArgumentError("--mix", fmt::format("approach {} is the one swept; its mix follows --straight",
                                                 ApproachLetter(plan.approach)));
      }
    }
    plan.threads = threads_;
    plan.firstSeed = common_.FirstOfSeeds(plan.runsPerPoint);
    return plan;
  }

  Approach approach_ = Approach::W;
  std::string shares_;
  FileOption plot_, csv_;
  int runs_ = kDefaultRunsPerPoint, threads_ = 1;
  CLI::Option* runsOption_ = nullptr;
  bool json_ = false;
  MixAndSeedOptions common_;
};

}  // namespace

std::unique_ptr<Command> MakeSweepCommand() { return std::make_unique<SweepCommand>(); }
