// vok-sim batch: many independent runs and what their figures say together.
#include <fmt/ostream.h>

#include <string>

#include "cli/argument_error.h"
#include "cli/command.h"
#include "cli/output_file.h"
#include "study/batch.h"
#include "study/batch_csv.h"
#include "study/batch_report.h"
#include "study/histogram_counts.h"

namespace {

class BatchCommand final : public Command {
 public:
  std::string Name() const override { return "batch"; }

  void AddTo(CLI::App& app) override {
    CLI::App* batch = app.add_subcommand(
        "batch", "Play many independent runs (seeds S, S+1, ...) and summarise their figures");
    AddWholeNumberOption(*batch, "--runs", runs_, "How many runs", 1, kMostRuns)->required();
    common_.AddTo(*batch,
                  "Seed of the first run; run i has seed S + i (default: drawn at random, and printed)");
    AddThreadsOption(*batch, threads_);
    csv_.AddTo(*batch, "--csv",
               "Also write one row per run to this file: its seed, every figure and the mixes");
    plot_.AddTo(*batch, "--plot",
                "Also draw histograms of the capacities, access spaces and merge figures to this file (PNG)",
                ".png");
    shardOption_ =
        batch
            ->add_option("--shard", shard_,
                         "Play only share K of N of the runs: runs floor((K-1)R/N) to floor(KR/N)-1, "
                         "for spreading a batch over machines")
            ->type_name("K/N")
            ->check(ShardGrammar());
    batch->add_flag("--json", json_, "Print the summary as one JSON object");
  }

  int Run(const CommandContext& context) override {
    const BatchPlan plan = Plan();
    MediaModule* media = plot_.Media();
    OutputFiles outputs(context.out);
    OutputFile* csv = csv_.In(outputs);
    OutputFile* plot = plot_.In(outputs);
    outputs.Open();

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
            rowsText.clear();
            AppendCsvRows(rowsText, firstSeed, rows, plan.mixes);
            csv->Write(rowsText);
          },
          progress);
      return 0;
    });
    if (plot) WriteMade(*plot, media->BatchHistograms(totals, histograms, plan.firstSeed, plan.mixes));
    outputs.Commit();
    if (json_) {
      fmt::print(context.out, "{}\n", BatchSummaryJson(totals, plan.firstSeed, plan.mixes).dump());
    } else {
      fmt::print(context.out, "{}", BatchSummaryText(totals, plan.firstSeed, plan.mixes));
    }
    return 0;
  }

 private:
  // The runs to play: all of the batch, or the share --shard names.
  BatchPlan Plan() const {
    BatchPlan plan{common_.Mixes(), common_.FirstOfSeeds(runs_), runs_, threads_};
    if (shardOption_->count() == 0) return plan;
    const Shard shard = *ReadShard(shard_).value;
    if (shard.n > runs_)
      throw ArgumentError("--shard",
                          fmt::format("{} shares of {} runs would leave some empty", shard.n, runs_));
    plan.firstSeed += static_cast<std::uint32_t>(shard.FirstRun(runs_));
    plan.runs = shard.EndRun(runs_) - shard.FirstRun(runs_);
    return plan;
  }

  MixAndSeedOptions common_;
  std::string shard_;
  CLI::Option* shardOption_ = nullptr;
  int runs_ = 0, threads_ = 1;
  FileOption csv_, plot_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeBatchCommand() { return std::make_unique<BatchCommand>(); }
