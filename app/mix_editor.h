#pragma once

class QLineEdit;
class TSpinEdit;

// The four controls of one approach's movement-mix editor.
struct MixEditorControls {
  TSpinEdit& Strt;
  TSpinEdit& Right;
  TSpinEdit& Exit;
  QLineEdit& Nul;  // the Space share, shown only
};

// The handlers of the three spin edits. Straight is set first and shares the rest 1/2, 1/3
// and 1/6 among Right, Exit and Space; Right then splits its rest 2/3 to Exit and 1/3 to
// Space; Exit leaves the rest to Space. Every value is read from its control when it is used,
// because a write may run another handler, nested, that changes it.
void StraightChanged(const MixEditorControls& mix);
void RightChanged(const MixEditorControls& mix);
void ExitChanged(const MixEditorControls& mix);
