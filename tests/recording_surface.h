#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing_surface.h"

// A surface that draws nothing and writes down every call, one readable line each, such as
// "Rectangle 110 380 232 420" or "TextOut 10 10 PERCENT 5". Tests compare the lines where
// the order of drawing is the behaviour.
class RecordingSurface : public DrawingSurface {
 public:
  void SetBrushColour(Rgb c) override { Note("Brush " + Numbers({c.Red, c.Green, c.Blue})); }
  void SetPenStyle(PenStyle style) override { Note(style == PenStyle::Solid ? "Pen solid" : "Pen clear"); }
  void Rectangle(int x1, int y1, int x2, int y2) override { Note("Rectangle " + Numbers({x1, y1, x2, y2})); }
  void Ellipse(int x1, int y1, int x2, int y2) override { Note("Ellipse " + Numbers({x1, y1, x2, y2})); }
  void MoveTo(int x, int y) override { Note("MoveTo " + Numbers({x, y})); }
  void LineTo(int x, int y) override { Note("LineTo " + Numbers({x, y})); }
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override {
    Note("Arc " + Numbers({x1, y1, x2, y2, x3, y3, x4, y4}));
  }
  void TextOut(int x, int y, std::string_view text) override {
    Note("TextOut " + Numbers({x, y}) + " " + std::string(text));
  }

  std::vector<std::string> calls;

 private:
  void Note(std::string call) { calls.push_back(std::move(call)); }
  static std::string Numbers(std::initializer_list<int> values) {
    std::string joined;
    for (int v : values) joined += (joined.empty() ? "" : " ") + std::to_string(v);
    return joined;
  }
};
