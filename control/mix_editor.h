#pragma once

#include <functional>
#include <string>

#include "control/spin_edit_value.h"
#include "sim/mix_following.h"
#include "sim/movement_mix.h"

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
  // Sets a whole mix (one SharesProblem allows) with the arrow steps a user would make:
  // Straight, then Right, then Exit, each by the editor's rules. A control that already shows
  // its share is stepped away and back where it can move, so that its handler runs and
  // enables the next control, as in the window.
  void StepTo(const MovementMix& mix);
  MovementMix Mix() const { return {Strt.Value(), Right.Value(), Exit.Value()}; }
  MixEditorControls Controls();

  SpinEditValue Strt, Right, Exit;
  std::string Nul = std::to_string(SpaceShare(kDefaultMix));
};
