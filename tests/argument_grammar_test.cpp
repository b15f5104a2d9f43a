/*
 * Checks what the argument readers accept, what they refuse and what they say when they do. The
 * tables pair a text with its expected value or with a mark for refusal, and one loop puts every
 * row through the same assertions. Refusals are matched by a fragment, so the wording around it
 * may change; the usage hints are compared whole.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/option_checks.h"
#include "cli/usage_hint.h"
#include "study/argument_readers.h"

namespace {

using testing::HasSubstr;

TEST(ArgumentGrammar, ApproachMixes) {
  const struct {
    const char* text;
    std::optional<MovementMix> mix;  // none: refused, with `problem` in the message
    const char* problem;
  } cases[] = {
      {"W=40/30/20", MovementMix{40, 30, 20}, ""},
      {"N=0/0/0", MovementMix{0, 0, 0}, ""},
      {"S=100/0/0", MovementMix{100, 0, 0}, ""},
      {"E=007/3/0", MovementMix{7, 3, 0}, ""},  // decimal, not octal
      {"W=60/30/20", std::nullopt, "add up to 110"},
      {"W=101/0/0", std::nullopt, "0 to 100"},
      {"W=-1/0/0", std::nullopt, "0 to 100"},
      {"W=+1/0/0", std::nullopt, "0 to 100"},
      {"W= 1/0/0", std::nullopt, "0 to 100"},
      {"W=0x1/0/0", std::nullopt, "0 to 100"},
      {"W=40/30", std::nullopt, "APPROACH=STRAIGHT/RIGHT/EXIT"},
      {"W=40/30/20/10", std::nullopt, "APPROACH=STRAIGHT/RIGHT/EXIT"},
      {"W=40//20", std::nullopt, "0 to 100"},
      {"40/30/20", std::nullopt, "APPROACH=STRAIGHT/RIGHT/EXIT"},
      {"w=40/30/20", std::nullopt, "unknown approach 'w'"},
      {"WS=40/30/20", std::nullopt, "unknown approach 'WS'"},
  };
  for (const auto& c : cases) {
    const Reading<ApproachMix> read = ReadApproachMix(c.text);
    // Ends the test on a mismatch, since the lines below dereference the value; the text and the
    // problem tell which row failed.
    ASSERT_EQ(read.value.has_value(), c.mix.has_value()) << c.text << ": " << read.problem;
    if (c.mix) {
      EXPECT_EQ(read.value->mix, *c.mix) << c.text;
      const std::string written = MixArgument(read.value->approach, read.value->mix);
      // MixArgument must write what ReadApproachMix takes: 007/3/0 is read, written and read
      // again, and has to come back as 7, 3 and 0.
      EXPECT_EQ(ReadApproachMix(written).value->mix, *c.mix) << "written as it reads: " << written;
    } else {
      EXPECT_THAT(read.problem, HasSubstr(c.problem)) << c.text;
    }
  }
}

TEST(ArgumentGrammar, MixSetsKeepTheDefaultForApproachesNotNamedAndRefuseRepeats) {
  const Reading<MixSet> set = ReadMixSet({"S=10/20/30", "N=0/100/0"});
  ASSERT_TRUE(set.value);
  EXPECT_EQ((*set.value)[Approach::W], kDefaultMix);
  EXPECT_EQ((*set.value)[Approach::S], (MovementMix{10, 20, 30}));
  EXPECT_EQ((*set.value)[Approach::N], (MovementMix{0, 100, 0}));
  // The two entries agree, and the repeat is refused all the same.
  EXPECT_THAT(ReadMixSet({"W=1/1/1", "W=1/1/1"}).problem, HasSubstr("approach W is given more than once"));
}

TEST(ArgumentGrammar, ShareRanges) {
  const struct {
    const char* text;
    std::vector<int> shares;  // empty: refused
  } cases[] = {
      {"0:100:25", {0, 25, 50, 75, 100}},
      {"40:40:1", {40}},
      {"10:35:10", {10, 20, 30}},
      {"100:0:10", {}},
      {"0:100", {}},
      {"0:100:0", {}},
      {"0:101:10", {}},
      {"-1:100:10", {}},
      {"0:100:10:5", {}},
      {"a:b:c", {}},
  };
  for (const auto& c : cases) {
    const Reading<ShareRange> read = ReadShareRange(c.text);
    // An accepted range visits at least its start, so an empty list is free to mark a refusal. The
    // message has to quote the text given.
    if (c.shares.empty()) {
      EXPECT_FALSE(read.value) << c.text;
      EXPECT_THAT(read.problem, HasSubstr(c.text));
    } else {
      ASSERT_TRUE(read.value) << c.text << ": " << read.problem;
      // 10:35:10 ends at 30, because the next share, 40, would pass 35.
      EXPECT_EQ(read.value->Shares(), c.shares) << c.text;
    }
  }
}

TEST(ArgumentGrammar, WholeNumbersAreDecimalDigitsAndLoseTheirLeadingZeros) {
  const CLI::Validator whole = WholeNumber();
  for (auto [given, taken] :
       {std::pair{"010", "10"}, {"0", "0"}, {"000", "0"}, {"4294967295", "4294967295"}}) {
    // The validator rewrites the string it is handed, so each case needs a copy it can change; an
    // empty answer means the text was accepted.
    std::string text = given;
    EXPECT_EQ(whole(text), "") << given;
    EXPECT_EQ(text, taken);
  }
  for (const char* bad : {"", "-1", "+1", " 1", "1 ", "0x10", "1e3", "1.5", "ten"}) {
    std::string text = bad;
    EXPECT_THAT(whole(text), HasSubstr("decimal digits")) << bad;
  }
}

TEST(UsageHint, NamesTheCommandsAMisplacedOptionBelongsTo) {
  CLI::App app;
  CLI::App* run = app.add_subcommand("run");
  CLI::App* batch = app.add_subcommand("batch");
  // --seed belongs to both commands and --runs to batch alone, which lets the cases below tell an
  // option in the wrong place from an option of another command.
  std::string seed, runs;
  run->add_option("--seed", seed);
  batch->add_option("--seed", seed);
  batch->add_option("--runs", runs);
  // run does take --seed, but here it stands ahead of the command.
  EXPECT_EQ(UsageHint(app, {"--seed", "5", "run"}),
            "; --seed goes after the command: vok-sim run --seed ... (see vok-sim run --help)");
  // run has no --runs, so the hint names the command that has it, without the =5.
  EXPECT_EQ(UsageHint(app, {"run", "--runs=5"}), "; --runs is an option of batch (see vok-sim run --help)");
  EXPECT_EQ(UsageHint(app, {"run", "--seed"}), " (see vok-sim run --help)");
  // No command has --frames and none is named, so the hint falls back to the program's own help.
  EXPECT_EQ(UsageHint(app, {"--frames", "3"}), " (see vok-sim --help)");
}

}  // namespace
