#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "control/mix_editor.h"
#include "control/mix_editor_look.h"
#include "sim/mix_text.h"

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

// Steps `control` the one way until it stops moving, as a user holding an arrow down.
void StepUntilItStops(SpinEditValue& control, int by) {
  for (int steps = 0; steps <= 101; ++steps) {
    const int before = control.Value();
    by > 0 ? control.StepUp() : control.StepDown();
    if (control.Value() == before) return;
  }
  ADD_FAILURE() << "an arrow that never stops";
}

// A mix set at once (as a link sets it) leaves every limit where the arrows would have: Exit
// stops at 100 - Straight - Right, Right at 100 - Straight, and each at 0 going down.
TEST(MixEditorModel, AMixSetAtOnceStopsEachArrowAtTheEditorsLimits) {
  const struct {
    MovementMix mix;
    MovementMix exitUp, exitDown, rightUp, rightDown, straightUp, straightDown;
  } cases[] = {
      {{60, 20, 13}, {60, 20, 20}, {60, 20, 0}, {60, 40, 0}, {60, 0, 27}, {100, 0, 0}, {0, 50, 33}},
      {{10, 80, 5}, {10, 80, 10}, {10, 80, 0}, {10, 90, 0}, {10, 0, 60}, {100, 0, 0}, {0, 50, 33}},
      // Right and Straight at their lower limits already: those arrows down do nothing.
      {{0, 0, 0}, {0, 0, 100}, {0, 0, 0}, {0, 100, 0}, {0, 0, 0}, {100, 0, 0}, {0, 0, 0}},
      {{40, 30, 20}, {40, 30, 30}, {40, 30, 0}, {40, 60, 0}, {40, 0, 40}, {100, 0, 0}, {0, 50, 33}},
      {{100, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 0, 0}, {0, 50, 33}},
  };
  for (const auto& c : cases) {
    const std::string mix = MixText(c.mix);
    const struct {
      const char* arrow;
      SpinEditValue MixEditorModel::*control;
      int by;
      MovementMix after;
    } arrows[] = {{"Exit up", &MixEditorModel::Exit, +1, c.exitUp},
                  {"Exit down", &MixEditorModel::Exit, -1, c.exitDown},
                  {"Right up", &MixEditorModel::Right, +1, c.rightUp},
                  {"Right down", &MixEditorModel::Right, -1, c.rightDown},
                  {"Strt up", &MixEditorModel::Strt, +1, c.straightUp},
                  {"Strt down", &MixEditorModel::Strt, -1, c.straightDown}};
    for (const auto& a : arrows) {
      MixEditorModel editor;
      editor.StepTo(c.mix);
      ASSERT_EQ(editor.Mix(), c.mix) << mix;
      StepUntilItStops(editor.*a.control, a.by);
      EXPECT_EQ(editor.Mix(), a.after) << mix << ", " << a.arrow;
      const MovementMix shown = editor.Mix();
      EXPECT_EQ(editor.Nul, std::to_string(100 - shown.Straight - shown.Right - shown.Exit))
          << mix << ", " << a.arrow;
    }
  }
}

}  // namespace

// The page's arrows name a field by its number: 0, 1 and 2 are Strt, Right and Exit of the
// editor, any other none.
TEST(MixEditorLook, FieldNumbersNameTheEditorsControls) {
  MixEditorModel editor;
  const std::pair<int, SpinEditValue*> cases[] = {
      {-1, nullptr}, {0, &editor.Strt}, {1, &editor.Right}, {2, &editor.Exit}, {3, nullptr}};
  for (const auto& [number, control] : cases) {
    const std::optional<MixField> field = MixFieldOfNumber(number);
    ASSERT_EQ(field.has_value(), control != nullptr) << number;
    if (field) {
      EXPECT_EQ(&FieldOf(editor, *field), control) << number;
      EXPECT_EQ(FieldNumber(*field), number);
    }
  }
}
