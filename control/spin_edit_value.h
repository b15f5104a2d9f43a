#pragma once

#include <functional>
#include <string>

// The value side of the spin edits the mix editors are built on, without any window:
//
// - Value() reads the text as a whole number, MinValue when it is none.
// - SetValue() clamps into [MinValue, MaxValue], unless the two are equal, then sets the text.
// - SetText() does nothing when the text is unchanged; otherwise OnChange runs at once, before
//   SetText() returns, whether the control is enabled or not. Handlers rely on this nesting.
// - StepUp() and StepDown() are the arrows: SetValue(Value() +/- 1) on an enabled control,
//   except that when MinValue equals MaxValue they do nothing: a write does not clamp then,
//   and a step would take a share out of the range its editor allows (Right past
//   100 - Straight, or below 0).
//
// The window's spin edit adds the screen to it; the command-line tool uses it as it is.
class SpinEditValue {
 public:
  virtual ~SpinEditValue() = default;

  int Value() const;
  void SetValue(int value);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);

  void StepUp() { Step(+1); }
  void StepDown() { Step(-1); }

  virtual bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled) { enabled_ = enabled; }

  int MinValue = 0;
  int MaxValue = 100;
  std::function<void()> OnChange;

 protected:
  // Called with the new text before OnChange runs, for a control that shows it.
  virtual void ShowText(const std::string&) {}

 private:
  void Step(int by);

  std::string text_;
  bool enabled_ = true;
};
