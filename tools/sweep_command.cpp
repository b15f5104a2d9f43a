// vok-sim sweep: one approach's Straight share varied over a range, many runs at each share,
// and a plot of what its capacity and access spaces do.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "tools/argument_error.h"
#include "tools/argument_parsing.h"
#include "tools/batch.h"
#include "tools/batch_report.h"
#include "tools/command.h"
#include "tools/output_file.h"
#include "tools/sweep.h"
#include "tools/sweep_plot.h"

namespace {

// Used when --runs is absent; Plan lowers it when a range has too many shares for the total to
// stay within kMostRuns.
constexpr int kDefaultRunsPerPoint = 100;

std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A summary without a standard deviation is shown with 0, here as in the CSV and the plot's bands.
std::string MeanAndSd(const Summary& s, int decimals) {
  return Number(s.mean, decimals) + " +- " + Number(s.standardDeviation.value_or(0.0), decimals);
}

// The lane names are part of the header, so two access column names change with the approach. The
// runs column is the capacity summary's count.
std::string SweepCsv(const SweepPlan& plan, const std::vector<SweepPoint>& points) {
  const std::string straightLane = DirectionName(StraightLaneOf(plan.approach));
  const std::string joinedLane = DirectionName(JoinedLaneOf(plan.approach));
  std::string csv = "straight,right,exit,runs,capacity_mean,capacity_sd,access_" + straightLane +
                    "_mean,access_" + straightLane + "_sd,access_" + joinedLane + "_mean,access_" +
                    joinedLane + "_sd\n";
  for (const SweepPoint& p : points) {
    csv += std::to_string(p.mix.Straight) + "," + std::to_string(p.mix.Right) + "," +
           std::to_string(p.mix.Exit) + "," + std::to_string(p.capacity.count);
    // This order must match the header's: capacity, straight lane, joined lane, each as mean then
    // deviation.
    for (const Summary* s : {&p.capacity, &p.straightLaneAccess, &p.joinedLaneAccess}) {
      csv += "," + Number(s->mean, 4) + "," + Number(s->standardDeviation.value_or(0.0), 4);
    }
    csv += "\n";
  }
  return csv;
}

std::string SweepText(const SweepPlan& plan, const std::vector<SweepPoint>& points) {
  const std::string letter(1, ApproachLetter(plan.approach));
  // The last seed is the first plus the runs less one: 100 runs from seed 1000 end at 1099.
  std::string text = "sweep of " + letter + "'s Straight share, " + std::to_string(plan.runsPerPoint) +
                     " runs per share, seeds " + std::to_string(plan.firstSeed) + " to " +
                     std::to_string(plan.firstSeed + static_cast<std::uint32_t>(plan.runsPerPoint - 1)) +
                     ", other mixes " + MixesText(plan.otherMixes, plan.approach) + "\n\n";
  text += "mix of " + letter + "     capacity (vok/h)   access going " +
          DirectionName(StraightLaneOf(plan.approach)) + "   access going " +
          DirectionName(JoinedLaneOf(plan.approach)) + "   (mean +- sd)\n";
  for (const SweepPoint& p : points) {
    char line[160];
    // The widths line the columns up under the heading. A row of usual figures takes 72 characters
    // with its newline, and snprintf cuts a longer one at the buffer's end.
    std::snprintf(line, sizeof line, "%3d/%2d/%2d    %18s   %17s   %17s\n", p.mix.Straight, p.mix.Right,
                  p.mix.Exit, MeanAndSd(p.capacity, 1).c_str(), MeanAndSd(p.straightLaneAccess, 2).c_str(),
                  MeanAndSd(p.joinedLaneAccess, 2).c_str());
    text += line;
  }
  return text;
}

// AddTo binds the option fields to the parser by reference, parsing fills them, and Run then reads
// them. The object must therefore stay alive and in place from AddTo until Run is done.
class SweepCommand final : public Command {
 public:
  std::string Name() const override { return "sweep"; }

  void AddTo(CLI::App& app) override {
    CLI::App* sweep = app.add_subcommand(
        "sweep",
        "Vary one approach's Straight share, play runs at each share, and plot capacity and access spaces");
    sweep->add_option("--approach", approach_, "The approach to vary: W, S, E or N")->required();
    sweep->add_option("--straight", straight_, "Straight shares as FROM:TO:STEP in percent, e.g. 0:100:10")
        ->required();
    sweep->add_option("--runs", runs_,
                      "Runs at each share (default " + std::to_string(kDefaultRunsPerPoint) + ")");
    sweep->add_option("--plot", plot_, "Write the plot to this file (PNG)")->required();
    sweep->add_option("--csv", csv_,
                      "Also write one row per share with its means and deviations to this file");
    common_.AddTo(*sweep, "Seed of the first run at each share, 0 to 4294967295 (default: from the clock)");
    AddThreadsOption(*sweep, threads_);
  }

  int Run(const CommandContext& context) override {
    // Plan throws on arguments it cannot use, so it comes before the output files are set up and
    // before any run is played.
    const SweepPlan plan = Plan(context);
    OutputFile plotFile("--plot", plot_);
    std::optional<OutputFile> csvFile;
    if (csv_) csvFile.emplace("--csv", *csv_);

    // The product fits an int because Plan keeps the runs per share within kMostRuns divided by
    // the shares; 11 shares of 100 runs make 1100.
    const int totalRuns = plan.runsPerPoint * static_cast<int>(plan.shares.Shares().size());
    const std::vector<SweepPoint> points =
        WithProgressBar(context, totalRuns, [&](const auto& progress) { return PlaySweep(plan, progress); });
    plotFile.Write(PlotSweep(plan.approach, plan.shares.Shares(), points));
    if (csvFile) csvFile->Write(SweepCsv(plan, points));
    context.out << SweepText(plan, points);
    return 0;
  }

 private:
  // The order matters: the shares bound the runs per share, and the number of runs is needed to
  // choose the first seed.
  SweepPlan Plan(const CommandContext& context) const {
    SweepPlan plan{};
    plan.approach = ParseApproach("--approach", approach_);
    plan.shares = ParseShareRange("--straight", straight_);
    const int points = static_cast<int>(plan.shares.Shares().size());
    // Needs at least one share, or this divides by zero. The division rounds down, so the total
    // never passes the limit: were it 1000, 11 shares would get at most 90 runs each, 990 in all.
    const int mostPerPoint = kMostRuns / points;
    plan.runsPerPoint = runs_ ? static_cast<int>(ParseWholeNumber("--runs", *runs_, 1, mostPerPoint))
                              : std::min(kDefaultRunsPerPoint, mostPerPoint);
    plan.otherMixes = common_.Mixes();
    // PlaySweep overwrites the swept approach's mix at every share, so a --mix for it would be
    // lost without a word; it is refused instead.
    for (const std::string& mix : common_.mixes) {
      if (ParseApproachMix(mix).approach == plan.approach) {
        throw ArgumentError("--mix",
                            "approach " + approach_ + " is the one swept; its mix follows --straight");
      }
    }
    plan.threads = ParseThreads(threads_);
    // The runs of one share are passed, not the total, because every share plays the same seeds
    // again.
    plan.firstSeed = common_.FirstOfSeeds(context.clock, plan.runsPerPoint);
    return plan;
  }

  std::string approach_, straight_, plot_;
  // Left empty when the option is not given, which is how Run and Plan tell a default from a given
  // value.
  std::optional<std::string> runs_, csv_, threads_;
  MixAndSeedOptions common_;
};

}  // namespace

std::unique_ptr<Command> MakeSweepCommand() { return std::make_unique<SweepCommand>(); }
