/*
 * Carries a change of one share on to the shares after it: the Straight and Right handlers enable,
 * limit and fill the next control, and each handler shows what is left as Space. Exit can
 * therefore be stepped only once Right's handler has run, and Right only once Straight's has,
 * which is the order StepTo keeps.
 */
#include "control/mix_editor.h"

#include <cassert>

#include "geometry/round_half_even.h"
#include "sim/mix_text.h"

void StraightChanged(const MixEditorControls& mix) {
  mix.Right.SetEnabled(true);
  mix.Right.MaxValue = 100 - mix.Strt.Value();
  mix.Right.SetValue(FollowStraight(mix.Strt.Value()).Right);
  mix.Exit.SetValue(FollowStraight(mix.Strt.Value()).Exit);
  mix.ShowSpace(std::to_string(FollowStraight(mix.Strt.Value()).Space));
}

void RightChanged(const MixEditorControls& mix) {
  mix.Exit.SetEnabled(true);
  mix.Exit.MaxValue = 100 - mix.Right.Value() - mix.Strt.Value();
  mix.Exit.MinValue = 0;
  mix.Exit.SetValue(ExitFollowingRight(mix.Strt.Value(), mix.Right.Value()));
  // With Straight 60 and Right 20 the rest is 20, and a third of it, 6.67, shows as 7.
  mix.ShowSpace(std::to_string(RoundHalfEven((100 - mix.Right.Value() - mix.Strt.Value()) / 3.0)));
}

void ExitChanged(const MixEditorControls& mix) {
  if (mix.Exit.Value() < 0) mix.Exit.SetValue(0);
  // Shares that pass 100 drop Exit to 0, not to what would still fit: 60, 30 and 15 leave -5, so
  // Exit becomes 0 and Space 10.
  if (100 - mix.Strt.Value() - mix.Right.Value() - mix.Exit.Value() < 0) mix.Exit.SetValue(0);
  mix.ShowSpace(std::to_string(100 - mix.Strt.Value() - mix.Right.Value() - mix.Exit.Value()));
}

MixEditorModel::MixEditorModel() {
  Strt.SetText(std::to_string(kDefaultMix.Straight));
  Right.SetText(std::to_string(kDefaultMix.Right));
  Exit.SetText(std::to_string(kDefaultMix.Exit));
  Right.SetEnabled(false);
  Exit.SetEnabled(false);
  // Wired once the defaults are in place. The handlers hold this, so the model has to stay at its
  // address.
  Strt.OnChange = [this] { StraightChanged(Controls()); };
  Right.OnChange = [this] { RightChanged(Controls()); };
  Exit.OnChange = [this] { ExitChanged(Controls()); };
}

MixEditorControls MixEditorModel::Controls() {
  return {Strt, Right, Exit, [this](const std::string& text) { Nul = text; }};
}

void MixEditorModel::StepStraightTo(int percent) {
  assert(percent >= 0 && percent <= 100 && "a share is a percentage");
  while (Strt.Value() < percent) Strt.StepUp();
  while (Strt.Value() > percent) Strt.StepDown();
}

namespace {

// Steps an enabled control to `value`; one that shows it already goes one step away and back.
void StepControlTo(SpinEditValue& control, int value) {
  if (!control.Enabled()) return;
  // A control at its maximum steps down and the loop below brings it back up; with equal limits it
  // has nowhere to go.
  if (control.Value() == value && control.MinValue != control.MaxValue) {
    const bool up = control.Value() < control.MaxValue;
    up ? control.StepUp() : control.StepDown();
  }
  // Bounded, should a step ever fail to move the control: a mix has at most 100 steps a share.
  for (int steps = 0; control.Value() < value && steps <= 100; ++steps) control.StepUp();
  for (int steps = 0; control.Value() > value && steps <= 100; ++steps) control.StepDown();
}

}  // namespace

void MixEditorModel::StepTo(const MovementMix& mix) {
  assert(SharesProblem(mix.Straight, mix.Right, mix.Exit).empty() && "a mix the library has read");
  StepControlTo(Strt, mix.Straight);
  StepControlTo(Right, mix.Right);
  StepControlTo(Exit, mix.Exit);
}
