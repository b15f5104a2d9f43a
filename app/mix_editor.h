#pragma once

#include <functional>
#include <string>

#include "app/spin_edit_value.h"
#include "sim/movement_mix.h"

// The controls of one approach's movement-mix editor: three spin edits and the Space share,
// which is only shown.
struct MixEditorControls {
  SpinEditValue& Strt;
  SpinEditValue& Right;
  SpinEditValue& Exit;
  std::function<void(const std::string&)> ShowSpace;
};

// The handlers of the three spin edits. Straight is set first and shares the rest 1/2, 1/3
// and 1/6 among Right, Exit and Space; Right then splits its rest 2/3 to Exit and 1/3 to
// Space; Exit leaves the rest to Space. Every value is read from its control when it is used,
// because a write may run another handler, nested, that changes it.
void StraightChanged(const MixEditorControls& mix);
void RightChanged(const MixEditorControls& mix);
void ExitChanged(const MixEditorControls& mix);

// A mix editor without a window, as the window's editors start: 40, 30, 20 and "10", only
// Straight enabled, the handlers wired. The command-line tool moves its shares as a user
// moves the window's.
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
  std::string Nul = "10";
};
