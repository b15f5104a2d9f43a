#pragma once

#include <functional>

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

// The spin edit the mix editors are built on: a whole number that cannot be typed into,
// changed only by its arrows (mouse, or the Up and Down keys while it has the focus).
//
// - Value() reads the text as a whole number, MinValue when it is none.
// - SetValue() clamps into [MinValue, MaxValue], unless the two are equal, then sets the text.
// - SetText() does nothing when the text is unchanged; otherwise OnChange runs at once, before
//   SetText() returns, whether the control is enabled or not. Handlers rely on this nesting.
// - An arrow step is SetValue(Value() +/- 1), except that when MinValue equals MaxValue the
//   arrows do nothing: a write does not clamp then, and a step would take a share out of the
//   range its editor allows (Right past 100 - Straight, or below 0).
class TSpinEdit : public QWidget {
 public:
  explicit TSpinEdit(QWidget* parent);

  int Value() const;
  void SetValue(int value);
  const QString& Text() const { return text_; }
  void SetText(const QString& text);

  void StepUp() { Step(+1); }
  void StepDown() { Step(-1); }

  // The arrow buttons, for tests that click them as a user does.
  QToolButton* UpArrow() const { return up_; }
  QToolButton* DownArrow() const { return down_; }

  // Colours of the number's box and of its digits.
  void SetColours(const QColor& box, const QColor& digits);

  int MinValue = 0;
  int MaxValue = 100;
  std::function<void()> OnChange;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Step(int by);

  QLineEdit* display_;
  QToolButton* up_;
  QToolButton* down_;
  QString text_;
};
