// vok-sim batch: many independent runs and what their figures say together.
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "tools/argument_error.h"
#include "tools/argument_parsing.h"
#include "tools/batch.h"
#include "tools/batch_report.h"
#include "tools/command.h"
#include "tools/output_file.h"
#include "tools/progress_bar.h"

namespace {

class BatchCommand final : public Command {
 public:
  std::string Name() const override { return "batch"; }

  void AddTo(CLI::App& app) override {
    CLI::App* batch = app.add_subcommand(
        "batch", "Play many independent runs (seeds S, S+1, ...) and summarise their figures");
    batch->add_option("--runs", runs_, "How many runs, 1 to " + std::to_string(kMostRuns))->required();
    common_.AddTo(*batch, "Seed of the first run, 0 to 4294967295; run i has seed S + i (default: from the clock)");
    batch->add_option("--threads", threads_, "Threads to spread the runs over, 1 to " + std::to_string(kMostThreads) +
                                                 " (default: the machine's cores)");
    batch->add_option("--csv", csv_, "Also write one row per run, its seed and every figure, to this file");
    batch->add_flag("--json", json_, "Print the summary as one JSON object");
  }

  int Run(const CommandContext& context) override {
    const int runs = static_cast<int>(ParseWholeNumber("--runs", runs_, 1, kMostRuns));
    const MixSet mixes = common_.Mixes();
    const int threads = ParseThreads(threads_);
    const std::uint32_t firstSeed = FirstSeed(context, runs);
    std::optional<OutputFile> csvFile;
    if (csv_) csvFile.emplace("--csv", *csv_);

    const std::vector<ResultFigures> figures = Play(context, mixes, firstSeed, runs, threads);
    if (csvFile) csvFile->Write(BatchCsv(figures, firstSeed));
    if (json_) {
      context.out << BatchSummaryJson(figures, firstSeed, mixes).dump() << "\n";
    } else {
      context.out << BatchSummaryText(figures, firstSeed, mixes);
    }
    return 0;
  }

 private:
  // Seeds run from the first to the first + runs - 1, all within 32 bits, so that every run
  // can be repeated alone with `vok-sim run --seed`.
  std::uint32_t FirstSeed(const CommandContext& context, int runs) const {
    const std::uint32_t first = common_.Seed(context.clock);
    const std::uint64_t last = std::uint64_t{first} + static_cast<std::uint64_t>(runs) - 1;
    if (last > std::numeric_limits<std::uint32_t>::max()) {
      throw ArgumentError("--seed", "the seeds of " + std::to_string(runs) + " runs from " + std::to_string(first) +
                                        " would pass 4294967295; give a smaller --seed");
    }
    return first;
  }

  static std::vector<ResultFigures> Play(const CommandContext& context, const MixSet& mixes, std::uint32_t firstSeed,
                                         int runs, int threads) {
    if (!context.errIsTerminal) return PlayBatch(mixes, firstSeed, runs, threads);
    ProgressBar bar(context.err, runs, "runs");
    auto figures = PlayBatch(mixes, firstSeed, runs, threads, [&](int done) { bar.Show(done); });
    bar.Finish();
    return figures;
  }

  MixAndSeedOptions common_;
  std::string runs_;
  std::optional<std::string> threads_, csv_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeBatchCommand() { return std::make_unique<BatchCommand>(); }
