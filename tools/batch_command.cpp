// vok-sim batch: many independent runs and what their figures say together.
#include <fmt/ostream.h>

#include <string>

#include "tools/batch.h"
#include "tools/batch_plot.h"
#include "tools/batch_report.h"
#include "tools/command.h"
#include "tools/output_file.h"

namespace {

// AddTo must come before Run: it ties the options to the members, which parsing fills and Run then
// reads. The object therefore has to outlive the parsing.
class BatchCommand final : public Command {
 public:
  std::string Name() const override { return "batch"; }

  void AddTo(CLI::App& app) override {
    CLI::App* batch = app.add_subcommand(
        "batch", "Play many independent runs (seeds S, S+1, ...) and summarise their figures");
    AddWholeNumberOption(*batch, "--runs", runs_, "How many runs", 1, kMostRuns)->required();
    common_.AddTo(*batch, "Seed of the first run; run i has seed S + i (default: from the clock)");
    AddThreadsOption(*batch, threads_);
    csvOption_ = batch->add_option(
        "--csv", csv_, "Also write one row per run to this file: its seed, every figure and the mixes");
    plotOption_ = batch->add_option(
        "--plot", plot_,
        "Also draw histograms of the capacities, access spaces and merge figures to this file (PNG)");
    batch->add_flag("--json", json_, "Print the summary as one JSON object");
  }

  int Run(const CommandContext& context) override {
    // The plan fixes the first seed once, so the runs, the plot and the summary agree on it even
    // when it comes from the clock.
    const BatchPlan plan{common_.Mixes(), common_.FirstOfSeeds(context.clock, runs_), runs_, threads_};
    OutputFiles outputs(context.out);
    // The option's count tells whether it was given; a null pointer means no such output from here
    // on.
    OutputFile* csv = csvOption_->count() > 0 ? &outputs.Add("--csv", csv_) : nullptr;
    OutputFile* plot = plotOption_->count() > 0 ? &outputs.Add("--plot", plot_) : nullptr;
    // The outputs are opened before the first run, so a failure to open one doesn't cost a whole
    // batch.
    outputs.Open();

    BatchTotals totals;
    HistogramCounts histograms;
    if (csv) csv->Write(CsvHeader());
    // The text lives outside the callback so that its buffer can be reused from block to block.
    std::string rowsText;
    WithProgressBar(context, plan.runs, [&](const auto& progress) {
      PlayBatch(
          plan,
          [&](std::uint32_t firstSeed, std::span<const FigureRow> rows) {
            totals.Add(rows);
            if (plot) histograms.Add(rows);
            if (!csv) return;
            rowsText.clear();
            AppendCsvRows(rowsText, firstSeed, rows, plan.mixes);
            csv->Write(rowsText);
          },
          progress);
      return 0;
    });
    // The plot needs the totals of the whole batch, so it is drawn after the last block.
    if (plot) plot->Write(PlotBatchHistograms(totals, histograms, plan.firstSeed, plan.mixes));
    // Commit follows the last write and comes before the summary is printed; an exception earlier
    // in the run skips both.
    outputs.Commit();
    if (json_) {
      fmt::print(context.out, "{}\n", BatchSummaryJson(totals, plan.firstSeed, plan.mixes).dump());
    } else {
      fmt::print(context.out, "{}", BatchSummaryText(totals, plan.firstSeed, plan.mixes));
    }
    return 0;
  }

 private:
  MixAndSeedOptions common_;
  int runs_ = 0, threads_ = 1;
  std::string csv_, plot_;
  // These stay null until AddTo runs, and Run uses them without a check.
  CLI::Option* csvOption_ = nullptr;
  CLI::Option* plotOption_ = nullptr;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeBatchCommand() { return std::make_unique<BatchCommand>(); }
