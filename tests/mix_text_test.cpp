/*
 * Checks the text form of a mix in both directions. A table gives ReadMixText texts to accept and
 * texts to refuse, and each accepted mix is written by MixText and read again. The second test
 * covers the approach letter put before the shares.
 */
#include "sim/mix_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

using testing::HasSubstr;

TEST(MixText, ReadsSharesInDecimalDigitsAndWritesThemBackAsRead) {
  // The twenty-digit share is too big for 64 bits and must still be refused as out of range.
  const struct {
    const char* text;
    std::optional<MovementMix> mix;  // none: refused, with `problem` in the message
    const char* problem;
  } cases[] = {
      {"40/30/20", MovementMix{40, 30, 20}, ""},
      {"0/0/0", MovementMix{0, 0, 0}, ""},
      {"100/0/0", MovementMix{100, 0, 0}, ""},
      {"007/3/0", MovementMix{7, 3, 0}, ""},  // decimal, not octal
      {"60/30/20", std::nullopt, "add up to at most 100"},
      {"101/0/0", std::nullopt, "from 0 to 100"},
      {"99999999999999999999/0/0", std::nullopt, "from 0 to 100"},
      {"-1/0/0", std::nullopt, "decimal digits"},
      {"+1/0/0", std::nullopt, "decimal digits"},
      {" 1/0/0", std::nullopt, "decimal digits"},
      {"0x1/0/0", std::nullopt, "decimal digits"},
      {"40//20", std::nullopt, "decimal digits"},
      {"40/30", std::nullopt, "STRAIGHT/RIGHT/EXIT"},
      {"40/30/20/10", std::nullopt, "STRAIGHT/RIGHT/EXIT"},
      {"", std::nullopt, "STRAIGHT/RIGHT/EXIT"},
  };
  for (const auto& c : cases) {
    const MixTextReading read = ReadMixText(c.text);
    // Stops the test before a missing mix could be dereferenced.
    ASSERT_EQ(read.mix.has_value(), c.mix.has_value()) << c.text << ": " << read.problem;
    if (c.mix) {
      EXPECT_EQ(*read.mix, *c.mix) << c.text;
      // Compares mixes, not texts, so "007/3/0" need not keep its leading zeros.
      EXPECT_EQ(ReadMixText(MixText(*read.mix)).mix, *c.mix) << "written as it reads: " << MixText(*read.mix);
    } else {
      EXPECT_THAT(read.problem, HasSubstr(c.problem)) << c.text;
    }
  }
}

TEST(MixText, AnApproachsMixIsItsLetterAnEqualsSignAndItsShares) {
  EXPECT_EQ(ApproachMixText(Approach::N, {0, 100, 0}), "N=0/100/0");
  const auto parts = SplitApproachMixText("S=1/2/3");
  // The split leaves both halves as text, unread.
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->first, "S");
  EXPECT_EQ(parts->second, "1/2/3");
  EXPECT_FALSE(SplitApproachMixText("40/30/20"));
  for (Approach a : kApproaches) EXPECT_EQ(ApproachOfLetter(std::string(1, ApproachLetter(a))), a);
  for (const char* bad : {"w", "WS", "", "X"}) EXPECT_FALSE(ApproachOfLetter(bad)) << bad;
}

}  // namespace
