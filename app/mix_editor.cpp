/*
 * Keeps one approach's shares adding up as they are edited. A change to Straight resets Right,
 * Exit and Space, a change to Right resets Exit and Space, and a change to Exit moves Space alone.
 */
#include "app/mix_editor.h"

#include <cassert>
#include "geometry/round_half_even.h"

void StraightChanged(const MixEditorControls& mix) {
  mix.Right.SetEnabled(true);
  mix.Right.MaxValue = 100 - mix.Strt.Value();
  // Straight 50 leaves 50: Right 25, Exit 17 (16.67) and Space 8 (8.33).
  mix.Right.SetValue(RoundHalfEven((100 - mix.Strt.Value()) / 2.0));
  mix.Exit.SetValue(RoundHalfEven((100 - mix.Strt.Value()) / 3.0));
  mix.ShowSpace(std::to_string(RoundHalfEven((100 - mix.Strt.Value()) / 6.0)));
}

void RightChanged(const MixEditorControls& mix) {
  mix.Exit.SetEnabled(true);
  mix.Exit.MaxValue = 100 - mix.Right.Value() - mix.Strt.Value();
  mix.Exit.MinValue = 0;
  mix.Exit.SetValue(RoundHalfEven(2.0 * (100 - mix.Right.Value() - mix.Strt.Value()) / 3.0));
  mix.ShowSpace(std::to_string(RoundHalfEven((100 - mix.Right.Value() - mix.Strt.Value()) / 3.0)));
}

void ExitChanged(const MixEditorControls& mix) {
  if (mix.Exit.Value() < 0) mix.Exit.SetValue(0);
  // An Exit that no longer fits drops to 0 instead of being trimmed: 40, 50 and 20 would leave
  // -10, so Exit becomes 0 and Space 10.
  if (100 - mix.Strt.Value() - mix.Right.Value() - mix.Exit.Value() < 0) mix.Exit.SetValue(0);
  mix.ShowSpace(std::to_string(100 - mix.Strt.Value() - mix.Right.Value() - mix.Exit.Value()));
}

MixEditorModel::MixEditorModel() {
  Strt.SetText("40");
  Right.SetText("30");
  Exit.SetText("20");
  Right.SetEnabled(false);
  Exit.SetEnabled(false);
  // Wired after the starting texts are in, so that setting them recalculates nothing.
  Strt.OnChange = [this] { StraightChanged(Controls()); };
  Right.OnChange = [this] { RightChanged(Controls()); };
  Exit.OnChange = [this] { ExitChanged(Controls()); };
}

MixEditorControls MixEditorModel::Controls() {
  return {Strt, Right, Exit, [this](const std::string& text) { Nul = text; }};
}

// At most one of the two loops has steps to make.
void MixEditorModel::StepStraightTo(int percent) {
  assert(percent >= 0 && percent <= 100 && "a share is a percentage");
  while (Strt.Value() < percent) Strt.StepUp();
  while (Strt.Value() > percent) Strt.StepDown();
}
