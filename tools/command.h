#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "sim/movement_mix.h"
#include "tools/argument_grammar.h"
#include "tools/progress_bar.h"

// What a subcommand of vok-sim works with besides its arguments.
struct CommandContext {
  std::ostream& out;
  std::ostream& err;
  const Clock& clock;
  bool errIsTerminal;  // progress may be shown on err
};

// A subcommand: it declares its typed and checked options on the parser, then runs with what
// was given. What only the combination of arguments rules out throws ArgumentError.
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

// An option holding a whole number from `min` to `max`, given in decimal digits.
template <typename T>
CLI::Option* AddWholeNumberOption(CLI::App& command, const std::string& name, T& value,
                                  const std::string& help, T min, T max) {
  return command.add_option(name, value, help)->transform(WholeNumber())->check(CLI::Range(min, max));
}

// The options every subcommand shares: --mix (repeatable) and --seed.
class MixAndSeedOptions {
 public:
  void AddTo(CLI::App& command, const std::string& seedHelp);

  MixSet Mixes() const;
  // The --mix values as given, each already checked.
  const std::vector<std::string>& MixArguments() const { return mixes_; }
  // The seed given, or the one START would use now, from the clock.
  std::uint32_t Seed(const Clock& clock) const;
  // The first of `runs` consecutive seeds, all within 32 bits, so that every run can be
  // repeated alone with `vok-sim run --seed`.
  std::uint32_t FirstOfSeeds(const Clock& clock, int runs) const;

 private:
  std::vector<std::string> mixes_;
  std::uint32_t seed_ = 0;
  CLI::Option* seedOption_ = nullptr;
};

// --threads: 1 to kMostThreads, by default the machine's cores.
void AddThreadsOption(CLI::App& command, int& threads);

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
