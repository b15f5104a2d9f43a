// vok-sim batch: many independent runs and what their figures say together.
#include <fmt/ostream.h>

#include <optional>
#include <string>

#include "tools/batch.h"
#include "tools/batch_report.h"
#include "tools/command.h"
#include "tools/output_file.h"

namespace {

class BatchCommand final : public Command {
 public:
  std::string Name() const override { return "batch"; }

  void AddTo(CLI::App& app) override {
    CLI::App* batch = app.add_subcommand(
        "batch", "Play many independent runs (seeds S, S+1, ...) and summarise their figures");
    AddWholeNumberOption(*batch, "--runs", runs_, "How many runs", 1, kMostRuns)->required();
    common_.AddTo(*batch, "Seed of the first run; run i has seed S + i (default: from the clock)");
    AddThreadsOption(*batch, threads_);
    csvOption_ = batch->add_option("--csv", csv_,
                                   "Also write one row per run, its seed and every figure, to this file");
    batch->add_flag("--json", json_, "Print the summary as one JSON object");
  }

  int Run(const CommandContext& context) override {
    const MixSet mixes = common_.Mixes();
    const std::uint32_t firstSeed = common_.FirstOfSeeds(context.clock, runs_);
    OutputFiles outputs(context.out);
    OutputFile* csv = csvOption_->count() > 0 ? &outputs.Add("--csv", csv_) : nullptr;
    outputs.Open();

    const std::vector<ResultFigures> figures = WithProgressBar(context, runs_, [&](const auto& progress) {
      return PlayBatch(mixes, firstSeed, runs_, threads_, progress);
    });
    if (csv) csv->Write(BatchCsv(figures, firstSeed));
    outputs.Commit();
    if (json_) {
      fmt::print(context.out, "{}\n", BatchSummaryJson(figures, firstSeed, mixes).dump());
    } else {
      fmt::print(context.out, "{}", BatchSummaryText(figures, firstSeed, mixes));
    }
    return 0;
  }

 private:
  MixAndSeedOptions common_;
  int runs_ = 0, threads_ = 1;
  std::string csv_;
  CLI::Option* csvOption_ = nullptr;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeBatchCommand() { return std::make_unique<BatchCommand>(); }
