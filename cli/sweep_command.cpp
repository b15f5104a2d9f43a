// vok-sim sweep: one approach's Straight share varied over a range, many runs at each share,
// and a plot of what its capacity and access spaces do.
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <string>

#include "cli/command.h"
#include "cli/output_file.h"
#include "request/sweep_request.h"
#include "study/batch.h"
#include "study/batch_report.h"
#include "study/json_text.h"
#include "study/sweep.h"
#include "study/sweep_report.h"

namespace {

// Run passes its own options to Play. Play works from the arguments it is handed and not from
// options_, so a sweep held in a study file takes the same path.
class SweepCommand final : public Command {
 public:
  std::string Name() const override { return "sweep"; }

  void AddTo(CLI::App& app) override {
    CLI::App* sweep = app.add_subcommand(
        "sweep",
        "Vary one approach's Straight share, play runs at each share, and plot capacity and access spaces");
    options_.AddTo(*sweep, SweepParameters());
    plot_.AddTo(*sweep, "--plot", "Also draw the plot to this file (PNG)", ".png");
    csv_.AddTo(*sweep, "--csv", "Also write one row per share with its means and deviations to this file");
    sweep->add_flag("--json", json_, "Print every figure's summary at every share as one JSON object");
    AddSaveStudy(*sweep, save_);
  }

  int Run(const CommandContext& context) override {
    return Play(context, options_.Given(), {&csv_, &plot_, &save_, json_});
  }

  // Has to agree with what Play writes: the study command asks this before it passes on a --csv or
  // --plot.
  bool Writes(std::string_view option) const override { return option == "--csv" || option == "--plot"; }

  int Play(const CommandContext& context, const Arguments& arguments, const StudyOutputs& study) override {
    const SweepPlan plan = ReadSweepRequest(arguments);
    OutputFiles outputs(context.out);
    // Comes after the request is read and before the runs are played, so refused arguments never
    // get this far and a failure here costs no simulation.
    const auto [media, csv, plot] = OpenStudyFiles(study, outputs, Name(), arguments, plan.firstSeed);

    // Progress counts single runs over all the shares: 20 runs at each of 5 shares make 100.
    const int totalRuns = plan.runsPerPoint * static_cast<int>(plan.shares.Shares().size());
    const std::vector<SweepPoint> points =
        WithProgressBar(context, totalRuns, [&](const auto& progress) { return PlaySweep(plan, progress); });
    // media is used only where a plot was asked for.
    if (plot) WriteMade(*plot, media->Sweep(plan.approach, plan.shares.Shares(), points));
    if (csv) csv->Write(SweepCsv(plan, points));
    // Commit comes last, so an exception while the plot or the CSV is written leaves the result
    // uncommitted.
    outputs.Commit(study.json ? JsonText(SweepJson(plan, points)) + "\n" : SweepText(plan, points));
    return 0;
  }

 private:
  RequestOptions options_;
  FileOption plot_, csv_, save_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeSweepCommand() { return std::make_unique<SweepCommand>(); }
