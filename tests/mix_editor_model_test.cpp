#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "control/mix_editor.h"

namespace {

using Shown = std::tuple<int, int, int, std::string>;

Shown Read(const MixEditorModel& m) { return {m.Strt.Value(), m.Right.Value(), m.Exit.Value(), m.Nul}; }

// The editor's sequence table, played on the editor without a window: each step is an arrow
// of one spin edit, and the shares and the Space text shown after it.
struct Step {
  char control;  // 'S'traight, 'R'ight or 'E'xit
  int by;        // +1 up, -1 down, repeated `times`
  int times;
  Shown after;
};

void Play(MixEditorModel& m, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    SpinEditValue& edit = step.control == 'S' ? m.Strt : step.control == 'R' ? m.Right : m.Exit;
    for (int i = 0; i < step.times; ++i) step.by > 0 ? edit.StepUp() : edit.StepDown();
    EXPECT_EQ(Read(m), step.after) << step.control << " " << step.by << " x" << step.times;
  }
}

TEST(MixEditorModel, SequenceTable) {
  const std::vector<std::vector<Step>> sequences = {
      {{'S', +1, 1, {41, 30, 20, "10"}},
       {'S', +1, 1, {42, 29, 19, "10"}},
       {'S', +1, 1, {43, 28, 19, "10"}},
       {'S', +1, 1, {44, 28, 19, "9"}},
       {'E', +1, 9, {44, 28, 28, "0"}},
       {'E', +1, 1, {44, 28, 0, "28"}}},
      {{'S', -1, 1, {39, 30, 20, "10"}}},
      {{'S', +1, 60, {100, 0, 0, "0"}}, {'S', +1, 1, {100, 0, 0, "0"}}, {'R', +1, 3, {100, 0, 0, "0"}}},
      {{'S', -1, 40, {0, 50, 33, "17"}}, {'S', -1, 1, {0, 50, 33, "17"}}},
      {{'R', +1, 1, {40, 30, 20, "10"}}},  // Right is disabled until Straight first changes
      // When a share's limits meet, its arrows do nothing: Right at Straight 100 ...
      {{'S', +1, 60, {100, 0, 0, "0"}}, {'R', +1, 1, {100, 0, 0, "0"}}, {'R', -1, 1, {100, 0, 0, "0"}}},
      // ... and Exit once Straight and Right make 100.
      {{'S', +1, 20, {60, 20, 13, "7"}},
       {'R', +1, 20, {60, 40, 0, "0"}},
       {'E', +1, 1, {60, 40, 0, "0"}},
       {'E', -1, 1, {60, 40, 0, "0"}}},
  };
  for (const auto& sequence : sequences) {
    MixEditorModel editor;
    Play(editor, sequence);
  }
}

TEST(MixEditorModel, StepStraightToFollowsTheEditor) {
  const struct {
    int straight;
    MovementMix mix;
  } cases[] = {
      {40, {40, 30, 20}}, {0, {0, 50, 33}}, {100, {100, 0, 0}}, {41, {41, 30, 20}}, {70, {70, 15, 10}}};
  for (const auto& c : cases) {
    MixEditorModel editor;
    editor.StepStraightTo(c.straight);
    EXPECT_EQ(editor.Mix(), c.mix) << c.straight;
  }
}

// No clamp of the editor ever intervenes on the way from the start-up mix, whatever the
// share, so the plain rule gives what stepping the arrows gives: a sweep may use the rule.
TEST(MixEditorModel, MixFollowingStraightIsWhatTheArrowsReachFromTheStart) {
  for (int straight = 0; straight <= 100; ++straight) {
    MixEditorModel editor;
    editor.StepStraightTo(straight);
    EXPECT_EQ(editor.Mix(), MixFollowingStraight(straight)) << straight;
    if (straight != kDefaultMix.Straight) {
      EXPECT_EQ(editor.Nul, std::to_string(FollowStraight(straight).Space)) << straight;
    }
  }
}

}  // namespace
