// vok-sim batch: many independent runs and what their figures say together.
#include <optional>
#include <ostream>
#include <string>

#include "tools/argument_parsing.h"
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
    batch->add_option("--runs", runs_, "How many runs, 1 to " + std::to_string(kMostRuns))->required();
    common_.AddTo(*batch,
                  "Seed of the first run, 0 to 4294967295; run i has seed S + i (default: from the clock)");
    AddThreadsOption(*batch, threads_);
    batch->add_option("--csv", csv_, "Also write one row per run, its seed and every figure, to this file");
    batch->add_flag("--json", json_, "Print the summary as one JSON object");
  }

  int Run(const CommandContext& context) override {
    const int runs = static_cast<int>(ParseWholeNumber("--runs", runs_, 1, kMostRuns));
    const MixSet mixes = common_.Mixes();
    const int threads = ParseThreads(threads_);
    const std::uint32_t firstSeed = common_.FirstOfSeeds(context.clock, runs);
    std::optional<OutputFile> csvFile;
    if (csv_) csvFile.emplace("--csv", *csv_);

    const std::vector<ResultFigures> figures = WithProgressBar(context, runs, [&](const auto& progress) {
      return PlayBatch(mixes, firstSeed, runs, threads, progress);
    });
    if (csvFile) csvFile->Write(BatchCsv(figures, firstSeed));
    if (json_) {
      context.out << BatchSummaryJson(figures, firstSeed, mixes).dump() << "\n";
    } else {
      context.out << BatchSummaryText(figures, firstSeed, mixes);
    }
    return 0;
  }

 private:
  MixAndSeedOptions common_;
  std::string runs_;
  std::optional<std::string> threads_, csv_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeBatchCommand() { return std::make_unique<BatchCommand>(); }
