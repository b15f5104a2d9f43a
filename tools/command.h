#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "sim/movement_mix.h"
#include "tools/progress_bar.h"

// What a subcommand of vok-sim works with besides its arguments.
struct CommandContext {
  std::ostream& out;
  std::ostream& err;
  const Clock& clock;
  bool errIsTerminal;  // progress may be shown on err
};

// A subcommand: it declares its options on the parser, then runs with what was given.
// Arguments it cannot use throw ArgumentError, naming the argument.
class Command {
 public:
  virtual ~Command() = default;
  virtual std::string Name() const = 0;
  virtual void AddTo(CLI::App& app) = 0;
  virtual int Run(const CommandContext& context) = 0;
};

std::unique_ptr<Command> MakeRunCommand();
std::unique_ptr<Command> MakeBatchCommand();
std::unique_ptr<Command> MakeSweepCommand();

// The options every subcommand shares: --mix (repeatable) and --seed, kept as typed and
// checked by our own strict parsers when read.
struct MixAndSeedOptions {
  std::vector<std::string> mixes;
  std::optional<std::string> seed;

  void AddTo(CLI::App& command, const std::string& seedHelp);
  MixSet Mixes() const;
  // The seed given, or the one START would use now, from the clock.
  std::uint32_t Seed(const Clock& clock) const;
  // The first of `runs` consecutive seeds, all within 32 bits, so that every run can be
  // repeated alone with `vok-sim run --seed`.
  std::uint32_t FirstOfSeeds(const Clock& clock, int runs) const;
};

// --threads: 1 to kMostThreads, by default the machine's cores.
void AddThreadsOption(CLI::App& command, std::optional<std::string>& threads);
int ParseThreads(const std::optional<std::string>& text);

// Does `work`, which reports how many of `total` runs it has done through the function it is
// given, and shows that as a progress bar while the error stream is a terminal.
template <typename Work>
auto WithProgressBar(const CommandContext& context, int total, Work work) {
  using Progress = std::function<void(int done)>;
  if (!context.errIsTerminal) return work(Progress());
  ProgressBar bar(context.err, total, "runs");
  auto result = work(Progress([&bar](int done) { bar.Show(done); }));
  bar.Finish();
  return result;
}
