#include "cli/command.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <thread>

#include "cli/argument_error.h"
#include "cli/media_loader.h"
#include "sim/random_source.h"
#include "study/argument_readers.h"
#include "study/batch.h"
#include "study/random_seed.h"

void MixOption::AddTo(CLI::App& command, const std::string& name, const std::string& what) {
  name_ = name;
  command
      .add_option(
          name, values_,
          fmt::format("{}Mix of one approach as APPROACH=STRAIGHT/RIGHT/EXIT in percent, e.g. {}; may be "
                      "repeated, approaches not named keep {}/{}/{}",
                      what, MixArgument(Approach::W, kDefaultMix), kDefaultMix.Straight, kDefaultMix.Right,
                      kDefaultMix.Exit))
      ->type_name("A=S/R/X")
      ->check(MixGrammar())
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

MixSet MixOption::Mixes() const {
  const Reading<MixSet> mixes = ReadMixSet(values_);
  if (!mixes.value) throw ArgumentError(name_, mixes.problem);
  return *mixes.value;
}

void SeedOption::AddTo(CLI::App& command, const std::string& help) {
  option_ = AddWholeNumberOption(command, "--seed", seed_, help, std::uint32_t{0},
                                 std::numeric_limits<std::uint32_t>::max());
}

std::uint32_t SeedOption::Seed(const Clock& clock) const {
  return option_->count() > 0 ? seed_ : SeedFromClock(clock);
}

std::uint32_t SeedOption::FirstOfSeeds(int runs) const {
  if (option_->count() == 0) return RandomFirstSeed(static_cast<std::uint64_t>(runs));
  const std::uint32_t first = seed_;
  const std::string problem = SeedsProblem(first, static_cast<std::uint64_t>(runs));
  if (!problem.empty()) throw ArgumentError("--seed", problem);
  return first;
}

CLI::Option* FileOption::AddTo(CLI::App& command, const std::string& name, const std::string& help,
                               const std::string& extension) {
  name_ = name;
  extension_ = extension;
  option_ = command.add_option(name, path_, help)->type_name("FILE");
  return option_;
}

OutputFile* FileOption::In(OutputFiles& outputs) const {
  if (!Given()) return nullptr;
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  if (!extension_.empty() && path_ != kStandardOutputName && !lower(path_).ends_with(extension_))
    throw ArgumentError(name_, fmt::format("expected a file ending in {}, got '{}'", extension_, path_));
  return &outputs.Add(name_, path_);
}

MediaModule* FileOption::Media() const { return Given() ? &LoadMediaModule(name_) : nullptr; }

void AddThreadsOption(CLI::App& command, int& threads) {
  threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
  AddWholeNumberOption(
      command, "--threads", threads,
      fmt::format("Threads to spread the runs over, 1 to {} (default: the machine's cores)", kMostThreads), 1,
      kMostThreads);
}

void WriteMade(OutputFile& file, const MadeFile& made) {
  if (!made.Made()) file.Fail(made.error);
  file.Write(made.bytes);
}
