#pragma once

#include <functional>
#include <string>

#include "control/spin_edit_value.h"
#include "sim/movement_mix.h"

// What a change of Straight asks of the rest of its editor: Right takes a half of what
// Straight leaves, Exit a third, and the Space display shows a sixth, each rounded to the
// nearest whole number, halves to even.
struct StraightFollowers {
  int Right = 0;
  int Exit = 0;
  int Space = 0;
};
StraightFollowers FollowStraight(int straight);

// The mix an editor holds once Straight has been set to `straight` (0 to 100) with its arrows
// from the start-up mix: Right and Exit as FollowStraight gives them.
MovementMix MixFollowingStraight(int straight);

// The controls of one approach's movement-mix editor: three spin edits and the Space share,
// which is only shown.
struct MixEditorControls {
  SpinEditValue& Strt;
  SpinEditValue& Right;
  SpinEditValue& Exit;
  std::function<void(const std::string&)> ShowSpace;
};

// The handlers of the three spin edits. Straight is set first and its rest is shared as
// FollowStraight says; Right then splits its rest 2/3 to Exit and 1/3 to Space; Exit leaves
// the rest to Space. Every value is read from its control when it is used, because a write
// may run another handler, nested, that changes it.
void StraightChanged(const MixEditorControls& mix);
void RightChanged(const MixEditorControls& mix);
void ExitChanged(const MixEditorControls& mix);

// A mix editor without a window, as the window's editors start: the default mix, its Space
// text, only Straight enabled, the handlers wired.
class MixEditorModel {
 public:
  MixEditorModel();
  MixEditorModel(const MixEditorModel&) = delete;
  MixEditorModel& operator=(const MixEditorModel&) = delete;

  // Steps Straight one arrow step at a time to `percent` (0 to 100), the others following.
  void StepStraightTo(int percent);
  MovementMix Mix() const { return {Strt.Value(), Right.Value(), Exit.Value()}; }
  MixEditorControls Controls();

  SpinEditValue Strt, Right, Exit;
  std::string Nul = std::to_string(SpaceShare(kDefaultMix));
};
