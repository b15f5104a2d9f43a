// vok-sim summarize: the summary of a batch from its CSV, or from the CSVs of its shards.
#include <fmt/ostream.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tools/argument_error.h"
#include "tools/batch_csv.h"
#include "tools/batch_report.h"
#include "tools/command.h"

namespace {

// A file with the first run read already, so that the files can be taken in seed order.
struct OpenedFile {
  std::unique_ptr<BatchCsvReader> reader;
  CsvRun first;
};

std::vector<OpenedFile> OpenInSeedOrder(const std::vector<std::string>& paths) {
  std::vector<OpenedFile> files;
  for (const std::string& path : paths) {
    OpenedFile file{std::make_unique<BatchCsvReader>(path), {}};
    if (!file.reader->Next(file.first)) throw ArgumentError(path, "holds no runs");
    files.push_back(std::move(file));
  }
  std::sort(files.begin(), files.end(),
            [](const OpenedFile& a, const OpenedFile& b) { return a.first.seed < b.first.seed; });
  return files;
}

class SummarizeCommand final : public Command {
 public:
  std::string Name() const override { return "summarize"; }

  void AddTo(CLI::App& app) override {
    CLI::App* summarize = app.add_subcommand(
        "summarize",
        "Print the summary of a batch from its CSV, or from the CSVs of its shards, as batch prints it");
    summarize->add_option("files", paths_, "The CSV files of `vok-sim batch --csv`, in any order")
        ->type_name("FILE.csv")
        ->required();
    summarize->add_flag("--json", json_, "Print the summary as one JSON object");
  }

  // The rows are taken in seed order, as the batch took them, so the summary is the batch's,
  // bit for bit. Files of other batches are refused: other columns or mixes, seeds that
  // overlap, seeds missing between them.
  int Run(const CommandContext& context) override {
    std::vector<OpenedFile> files = OpenInSeedOrder(paths_);
    const MixSet mixes = files.front().first.mixes;
    const std::uint32_t firstSeed = files.front().first.seed;
    BatchTotals totals;
    std::uint32_t next = firstSeed;  // the seed the next row must have
    const std::string* previous = nullptr;
    for (OpenedFile& file : files) {
      const std::string& path = file.reader->Path();
      if (file.first.seed < next)
        throw ArgumentError(path, fmt::format("its seeds overlap those of {}", *previous));
      if (file.first.seed > next) {
        throw ArgumentError(path,
                            fmt::format("seeds {} to {} are missing before it", next, file.first.seed - 1));
      }
      CsvRun run = file.first;
      do {
        if (run.seed != next)
          throw ArgumentError(path, fmt::format("row {}: seed {} where {} should follow", file.reader->Row(),
                                                run.seed, next));
        if (!(run.mixes == mixes))
          throw ArgumentError(path, fmt::format("row {}: its mixes {} differ from {}", file.reader->Row(),
                                                MixesText(run.mixes), MixesText(mixes)));
        totals.Add(std::span(&run.figures, 1));
        ++next;
      } while (file.reader->Next(run));
      previous = &path;
    }
    if (json_) {
      fmt::print(context.out, "{}\n", BatchSummaryJson(totals, firstSeed, mixes).dump());
    } else {
      fmt::print(context.out, "{}", BatchSummaryText(totals, firstSeed, mixes));
    }
    return 0;
  }

 private:
  std::vector<std::string> paths_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeSummarizeCommand() { return std::make_unique<SummarizeCommand>(); }
