#include "app/mix_editor.h"

#include <cmath>

#include <QLineEdit>

#include "app/spin_edit.h"

namespace {

// To the nearest whole number, halves to the even neighbour (29.5 gives 30, 28.5 gives 28).
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

void ShowSpace(QLineEdit& nul, int percent) {
  const QString text = QString::number(percent);
  if (nul.text() != text) nul.setText(text);
}

}  // namespace

void StraightChanged(const MixEditorControls& mix) {
  mix.Right.setEnabled(true);
  mix.Right.MaxValue = 100 - mix.Strt.Value();
  mix.Right.SetValue(RoundHalfEven((100 - mix.Strt.Value()) / 2.0));
  mix.Exit.SetValue(RoundHalfEven((100 - mix.Strt.Value()) / 3.0));
  ShowSpace(mix.Nul, RoundHalfEven((100 - mix.Strt.Value()) / 6.0));
}

void RightChanged(const MixEditorControls& mix) {
  mix.Exit.setEnabled(true);
  mix.Exit.MaxValue = 100 - mix.Right.Value() - mix.Strt.Value();
  mix.Exit.MinValue = 0;
  mix.Exit.SetValue(RoundHalfEven(2.0 * (100 - mix.Right.Value() - mix.Strt.Value()) / 3.0));
  ShowSpace(mix.Nul, RoundHalfEven((100 - mix.Right.Value() - mix.Strt.Value()) / 3.0));
}

void ExitChanged(const MixEditorControls& mix) {
  if (mix.Exit.Value() < 0) mix.Exit.SetValue(0);
  if (100 - mix.Strt.Value() - mix.Right.Value() - mix.Exit.Value() < 0) mix.Exit.SetValue(0);
  ShowSpace(mix.Nul, 100 - mix.Strt.Value() - mix.Right.Value() - mix.Exit.Value());
}
