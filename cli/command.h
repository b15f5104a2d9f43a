#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "cli/option_checks.h"
#include "cli/output_file.h"
#include "cli/progress_bar.h"
#include "media/media_module.h"
#include "platform/clock.h"
#include "sim/movement_mix.h"
#include "study/argument_readers.h"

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
std::unique_ptr<Command> MakePlanCommand();
std::unique_ptr<Command> MakeCompareCommand();
std::unique_ptr<Command> MakeSummarizeCommand();

// An option holding a whole number from `min` to `max`, given in decimal digits.
template <typename T>
CLI::Option* AddWholeNumberOption(CLI::App& command, const std::string& name, T& value,
                                  const std::string& help, T min, T max) {
  return command.add_option(name, value, help)->transform(WholeNumber())->check(CLI::Range(min, max));
}

// A repeatable mix option, --mix by default: one approach's mix per value; approaches not
// named keep the default mix.
class MixOption {
 public:
  void AddTo(CLI::App& command, const std::string& name = "--mix", const std::string& what = "");

  MixSet Mixes() const;
  // The values as given, each already checked.
  const std::vector<std::string>& Arguments() const { return values_; }
  bool Given() const { return !values_.empty(); }

 private:
  std::string name_;
  std::vector<std::string> values_;
};

// --seed: the seed of a run (from the clock unless given, as START takes it), or the first
// seed of many runs.
class SeedOption {
 public:
  void AddTo(CLI::App& command, const std::string& help);

  // The seed given, or the one START would use now, from the clock.
  std::uint32_t Seed(const Clock& clock) const;
  // The first of `runs` consecutive seeds, all within 32 bits, so that every run can be
  // repeated alone with `vok-sim run --seed`. Not given, it is drawn at random rather than
  // taken from the clock: two studies started seconds apart must not share their runs.
  std::uint32_t FirstOfSeeds(int runs) const;

 private:
  std::uint32_t seed_ = 0;
  CLI::Option* option_ = nullptr;
};

// The options most subcommands share: --mix (repeatable) and --seed.
struct MixAndSeedOptions {
  MixOption mix;
  SeedOption seed;

  void AddTo(CLI::App& command, const std::string& seedHelp) {
    seed.AddTo(command, seedHelp);
    mix.AddTo(command);
  }
  MixSet Mixes() const { return mix.Mixes(); }
  std::uint32_t Seed(const Clock& clock) const { return seed.Seed(clock); }
  std::uint32_t FirstOfSeeds(int runs) const { return seed.FirstOfSeeds(runs); }
};

// An option naming a file the command may write (--csv, --plot, ...): its path, and whether
// it was given.
class FileOption {
 public:
  // `extension`, such as ".png", is the ending a file of this option must have ("-", the
  // standard output, has none).
  CLI::Option* AddTo(CLI::App& command, const std::string& name, const std::string& help,
                     const std::string& extension = "");
  const std::string& Path() const { return path_; }
  bool Given() const { return option_->count() > 0; }
  // The file, among `outputs`, when the option was given; else none. Throws ArgumentError for
  // a name without the option's ending.
  OutputFile* In(OutputFiles& outputs) const;
  // The media module that makes this option's picture, loaded when the option was given;
  // else none. Throws MediaUnavailable.
  MediaModule* Media() const;

 private:
  std::string name_, path_, extension_;
  CLI::Option* option_ = nullptr;
};

// Writes a file the media module made, or fails with WriteError naming the file and why it
// could not be made.
void WriteMade(OutputFile& file, const MadeFile& made);

// --threads: 1 to kMostThreads, by default the machine's cores.
void AddThreadsOption(CLI::App& command, int& threads);

// Does `work`, which reports how many of `total` runs (or other units) it has done through the
// function it is given, and shows that as a progress bar while the error stream is a terminal.
template <typename Work>
auto WithProgressBar(const CommandContext& context, int total, Work work, const char* unit = "runs") {
  using Progress = std::function<void(int done)>;
  if (!context.errIsTerminal) return work(Progress());
  ProgressBar bar(context.err, total, unit);
  auto result = work(Progress([&bar](int done) { bar.Show(done); }));
  bar.Finish();
  return result;
}
