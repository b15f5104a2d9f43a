// vok-sim design: any of the twelve shares varied together, on a grid or a Latin hypercube,
// many runs at each point on the same seeds, with each share's effects and a limit's frontier.
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <string>

#include "cli/command.h"
#include "cli/output_file.h"
#include "request/design_request.h"
#include "study/design.h"
#include "study/design_effects.h"
#include "study/design_plot.h"
#include "study/design_report.h"
#include "study/json_text.h"

namespace {

// Unlike the commands that handle rows block by block, this one plays the whole design first and
// derives the picture, the table and the report from one set of findings, so the three rest on the
// same numbers.
class DesignCommand final : public Command {
 public:
  std::string Name() const override { return "design"; }

  void AddTo(CLI::App& app) override {
    CLI::App* design = app.add_subcommand(
        "design",
        "Vary several shares together on a grid or a Latin hypercube, play runs at each point on the same "
        "seeds, and rank each share's effect on every figure");
    // This footer displaces the inherited exit statuses, which MakeCommandLine puts back after it.
    design->footer(
        fmt::format("Effects: {}. A point's figures are those of vok-sim batch --json for its "
                    "mixes and seeds.",
                    kEffectsMethod));
    options_.AddTo(*design, DesignParameters());
    plot_.AddTo(
        *design, "--plot",
        "Also draw the plot to this file (PNG): one factor's bands as a sweep's, a heatmap per figure "
        "for a grid of two, else each share's effect on each figure",
        ".png");
    csv_.AddTo(*design, "--csv",
               "Also write one row per point with its levels, mixes and each figure's mean and interval");
    design->add_flag("--json", json_,
                     "Print the points, the skipped combinations, the effects and the "
                     "frontier as one JSON object");
    AddSaveStudy(*design, save_);
  }

  int Run(const CommandContext& context) override {
    // The initialiser follows the order of StudyOutputs' fields (csv, plot, saveStudy, json), not
    // the order in which the members are declared below.
    return Play(context, options_.Given(), {&csv_, &plot_, &save_, json_});
  }

  bool Writes(std::string_view option) const override { return option == "--csv" || option == "--plot"; }

  int Play(const CommandContext& context, const Arguments& arguments, const StudyOutputs& study) override {
    // Reading the request yields the plan directly. It has to come before the files are opened, so
    // that a share or level that cannot be used leaves no file begun.
    const DesignPlan plan = ReadDesignRequest(arguments);
    OutputFiles outputs(context.out);
    const auto [media, csv, plot] = OpenStudyFiles(study, outputs, Name(), arguments, plan.firstSeed);

    // The layout is made here just to count the points for the progress bar; PlayDesign is given
    // the plan, not this layout. With 12 points and 50 runs at each, the bar's total is 600.
    const int points = static_cast<int>(LayOutDesign(plan).points.size());
    // Here the work's return value matters: WithProgressBar passes the design's result through,
    // with or without a bar.
    DesignResult result = WithProgressBar(context, plan.runsPerPoint * points,
                                          [&](const auto& progress) { return PlayDesign(plan, progress); });
    // The result is moved into the findings and must not be read after this line.
    const DesignFindings findings = FindingsOf(plan, std::move(result));
    if (plot) WriteMade(*plot, media->Design(DescribeDesignPlot(plan, findings)));
    // The table is written in one piece after the playing, since a row holds a point's means and
    // intervals rather than single runs.
    if (csv) csv->Write(DesignCsv(plan, findings));
    outputs.Commit(study.json ? JsonText(DesignJson(plan, findings)) + "\n" : DesignText(plan, findings));
    return 0;
  }

 private:
  RequestOptions options_;
  FileOption plot_, csv_, save_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeDesignCommand() { return std::make_unique<DesignCommand>(); }
