// vok-sim summarize: the summary of a batch from its CSV, or from the CSVs of its shards.
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <string>

#include "cli/command.h"
#include "request/summary_request.h"
#include "study/batch_merge.h"
#include "study/batch_report.h"
#include "study/json_text.h"

namespace {

// The options become a summary request, MergeBatchCsvFiles turns the files it names into one
// batch, and the totals, first seed and mixes of that batch are printed as JSON or as text.
class SummarizeCommand final : public Command {
 public:
  std::string Name() const override { return "summarize"; }

  void AddTo(CLI::App& app) override {
    CLI::App* summarize = app.add_subcommand(
        "summarize",
        "Print the summary of a batch from its CSV, or from the CSVs of its shards, as batch prints it");
    options_.AddTo(*summarize, SummaryParameters());
    summarize->add_flag("--json", json_, "Print the summary as one JSON object");
  }

  int Run(const CommandContext& context) override {
    // Merging is finished before anything is printed, so a file that is refused leaves no partial
    // summary on the output.
    const MergedBatch batch = MergeBatchCsvFiles(ReadSummaryRequest(options_.Given()));
    if (json_) {
      // The JSON gets its line end here; the text summary below is printed just as it comes.
      fmt::print(context.out, "{}\n", JsonText(BatchSummaryJson(batch.totals, batch.firstSeed, batch.mixes)));
    } else {
      fmt::print(context.out, "{}", BatchSummaryText(batch.totals, batch.firstSeed, batch.mixes));
    }
    return 0;
  }

 private:
  RequestOptions options_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeSummarizeCommand() { return std::make_unique<SummarizeCommand>(); }
