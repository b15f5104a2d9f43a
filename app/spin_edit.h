#pragma once

#include <QWidget>

#include "control/spin_edit_value.h"

class QLineEdit;
class QToolButton;

// A spin edit on the screen: the number in a box that cannot be typed into, changed only by
// the arrows beside it (mouse, or the Up and Down keys while it has the focus). What the
// value does is SpinEditValue's; this adds the box, the arrows and the keys.
class TSpinEdit : public QWidget, public SpinEditValue {
 public:
  explicit TSpinEdit(QWidget* parent);

  bool Enabled() const override { return isEnabled(); }
  void SetEnabled(bool enabled) override { setEnabled(enabled); }

  // The arrow buttons, for tests that click them as a user does.
  QToolButton* UpArrow() const { return up_; }
  QToolButton* DownArrow() const { return down_; }

  // Colours of the number's box and of its digits.
  void SetColours(const QColor& box, const QColor& digits);

 protected:
  void ShowText(const std::string& text) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLineEdit* display_;
  QToolButton* up_;
  QToolButton* down_;
};
