// vok-sim batch: many independent runs and what their figures say together.
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <string>

#include "cli/command.h"
#include "cli/output_file.h"
#include "request/batch_request.h"
#include "study/batch.h"
#include "study/batch_csv.h"
#include "study/batch_report.h"
#include "study/histogram_counts.h"
#include "study/json_text.h"

namespace {

// Run and the playing of a study file meet in Play: Run passes it the parsed options and this
// command's own file options, while another caller brings its own arguments and outputs.
class BatchCommand final : public Command {
 public:
  std::string Name() const override { return "batch"; }

  void AddTo(CLI::App& app) override {
    CLI::App* batch = app.add_subcommand(
        "batch", "Play many independent runs (seeds S, S+1, ...) and summarise their figures");
    options_.AddTo(*batch, BatchParameters());
    csv_.AddTo(*batch, "--csv",
               "Also write one row per run to this file: its seed, every figure and the mixes");
    plot_.AddTo(*batch, "--plot",
                "Also draw histograms of the capacities, access spaces and merge figures to this file (PNG)",
                ".png");
    batch->add_flag("--json", json_, "Print the summary as one JSON object");
    AddSaveStudy(*batch, save_);
  }

  int Run(const CommandContext& context) override {
    // StudyOutputs is filled by position, in the order csv, plot, saveStudy, json. The pointers
    // are set even when an option was not given; Given() on the option decides that later.
    return Play(context, options_.Given(), {&csv_, &plot_, &save_, json_});
  }

  bool Writes(std::string_view option) const override { return option == "--csv" || option == "--plot"; }

  int Play(const CommandContext& context, const Arguments& arguments, const StudyOutputs& study) override {
    // The request is read before any output is opened, so an argument that cannot be used throws
    // while no file has been begun.
    const BatchRequest request = ReadBatchRequest(arguments);
    const BatchPlan plan = request.Plan();
    OutputFiles outputs(context.out);
    // A pointer is null when its option was not given. media and plot hang on the same option, so
    // where plot is set, media is too.
    const auto [media, csv, plot] = OpenStudyFiles(study, outputs, Name(), arguments, request.firstSeed);

    BatchTotals totals;
    HistogramCounts histograms;
    if (csv) csv->Write(CsvHeader());
    std::string rowsText;
    WithProgressBar(context, plan.runs, [&](const auto& progress) {
      PlayBatch(
          plan,
          [&](std::uint32_t firstSeed, std::span<const FigureRow> rows) {
            totals.Add(rows);
            if (plot) histograms.Add(rows);
            if (!csv) return;
            // Without the clear, the rows of earlier blocks would be written again with this one.
            rowsText.clear();
            AppendCsvRows(rowsText, firstSeed, rows, plan.mixes);
            csv->Write(rowsText);
          },
          progress);
      // WithProgressBar keeps the work's result in a variable, so the lambda has to return
      // something; the 0 is dropped.
      return 0;
    });
    // The picture comes before the commit, so that a picture that cannot be made ends the command
    // before the summary is handed over.
    if (plot) WriteMade(*plot, media->BatchHistograms(totals, histograms, plan.firstSeed, plan.mixes));
    outputs.Commit(study.json ? JsonText(BatchSummaryJson(totals, plan.firstSeed, plan.mixes)) + "\n"
                              : BatchSummaryText(totals, plan.firstSeed, plan.mixes));
    return 0;
  }

 private:
  RequestOptions options_;
  FileOption csv_, plot_, save_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeBatchCommand() { return std::make_unique<BatchCommand>(); }
