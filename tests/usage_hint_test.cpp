/*
 * Builds a small CLI11 app with two commands and checks the hint for an option placed before its
 * command, one of another command, one in its right place and one that no command has.
 */
#include "cli/usage_hint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <string>

namespace {

TEST(UsageHint, NamesTheCommandsAMisplacedOptionBelongsTo) {
  CLI::App app;
  CLI::App* run = app.add_subcommand("run");
  CLI::App* batch = app.add_subcommand("batch");
  std::string seed, runs;
  run->add_option("--seed", seed);
  batch->add_option("--seed", seed);
  batch->add_option("--runs", runs);
  EXPECT_EQ(UsageHint(app, {"--seed", "5", "run"}),
            "; --seed goes after the command: vok-sim run --seed ... (see vok-sim run --help)");
  EXPECT_EQ(UsageHint(app, {"run", "--runs=5"}), "; --runs is an option of batch (see vok-sim run --help)");
  // Here run does have --seed, so only the pointer to its help is left.
  EXPECT_EQ(UsageHint(app, {"run", "--seed"}), " (see vok-sim run --help)");
  EXPECT_EQ(UsageHint(app, {"--frames", "3"}), " (see vok-sim --help)");
}

}  // namespace
