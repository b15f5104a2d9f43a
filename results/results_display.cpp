/*
 * Paints one chart per approach onto the run's surface, then the figures as text, and copies the
 * picture into the window. DrawResults takes each row of kCharts through DrawChart, which draws
 * marks, connecting lines, captions and catch-up bars in turn, and DrawTexts gets its numbers from
 * ComputeResultFigures. Positions and colours sit in constant tables, so the drawing functions
 * need no branches per approach. Pen style and brush colour belong to the shared surface and carry
 * over between steps, so they must be set before the step that depends on them.
 */
#include "results/results_display.h"

#include <cassert>
#include <string>

#include "geometry/guideway_scene.h"
#include "geometry/round_half_even.h"
#include "results/result_figures.h"

namespace {

using PenStyle = DrawingSurface::PenStyle;

// A chart colour: either an entry of the vehicle colour table, as the last START filled it
// (black before the first START), or a fixed colour of the display.
struct ChartColour {
  // A pointer to member, so the constant chart table can name an entry before a run has filled the
  // colour table; null selects the fixed colour.
  Rgb VehicleColourTable::*entry = nullptr;
  Rgb fixed{};

  Rgb Resolve(const VehicleColourTable& table) const { return entry ? table.*entry : fixed; }
};

constexpr ChartColour Fixed(Rgb c) { return {nullptr, c}; }
constexpr ChartColour FromTable(Rgb VehicleColourTable::*entry) { return {entry, {}}; }

struct ChartRows {
  int firstTop, firstBottom;    // marks of the approach's own stream
  int secondTop, secondBottom;  // marks of the merging approach's right-turners
  int lineTop, lineBottom;      // connecting lines from one row to the other
};

struct ChartLayout {
  Approach approach;
  int markX0;     // a mark of slot s stands at x = 4 s + markX0 ...
  int markLimit;  // ... unless that exceeds this, when it is moved off the surface
  ChartRows rows;
  // Equals markX0 + 6 in every chart, so a line starts at x = 4 w + markX0 + 2, one pixel left of
  // the centre of slot w's mark.
  int lineConstant;
  int textX;
  const char* title;
  int titleY;
  int secondTextY;
  const char* catchUpText;
  int catchUpTextY;
  int baseY, baseFrom, baseTo;
  int barX0;  // bar i spans x 5 i + barX0 to 5 i + barX0 + 5
  int referenceFrom, referenceTo;
  ChartColour straight, right, exit, space, mergingRight, barFill;
};

constexpr Rgb kDarkGreen{0, 128, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kBlack{0, 0, 0};

// In both sets a mark is 6 pixels high, as wide as kMarkSize, and the lines run between the
// middles of the rows: 580 lies halfway from 577 to 583, and 630 halfway from 627 to 633.
constexpr ChartRows kLowerRows{577, 583, 627, 633, 580, 630};
constexpr ChartRows kUpperRows{151, 157, 201, 207, 154, 204};

// clang-format off
const ChartLayout kCharts[] = {
    {Approach::W, 0, 370, kLowerRows, 6, 10, "The distribution along the left/right rail", 560, 635,
     "How much will the green vok have to catch up with", 650, 700, 10, 350, 10, 10, 355,
     Fixed(kDarkGreen), Fixed(kBlue), Fixed(kBlack), Fixed(kSilver), Fixed(kYellow),
     FromTable(&VehicleColourTable::Green)},
    {Approach::S, 427, 800, kLowerRows, 433, 430, "The distribution along the up/down rail", 560, 635,
     "How much will the red vok have to catch up with", 650, 700, 430, 730, 430, 430, 735, Fixed(kRed),
     Fixed(kYellow), Fixed(kBlack), Fixed(kSilver), FromTable(&VehicleColourTable::LightBlue),
     FromTable(&VehicleColourTable::Red)},
    {Approach::E, 427, 800, kUpperRows, 433, 430, "The distribution along the right/left rail", 134, 210,
     "How much will the bluegreen vok have to catch up with", 50, 100, 430, 730, 430, 430, 730,
     FromTable(&VehicleColourTable::BlueGreen), FromTable(&VehicleColourTable::LightBlue),
     FromTable(&VehicleColourTable::Black), Fixed(kSilver), FromTable(&VehicleColourTable::Orange),
     FromTable(&VehicleColourTable::BlueGreen)},
    {Approach::N, 7, 370, kUpperRows, 13, 10, "The distribution along the down/up rail", 134, 210,
     "How much will the pink vok have to catch up with", 50, 100, 10, 310, 10, 10, 310,
     FromTable(&VehicleColourTable::Pink), FromTable(&VehicleColourTable::Orange), Fixed(kBlack),
     Fixed(kSilver), Fixed(kBlue), FromTable(&VehicleColourTable::Pink)},
};
// clang-format on

constexpr const char* kSecondText = "The distribution of spaces for merging vehicles";
constexpr int kHiddenMarkX = 1000;  // outside the surface
constexpr int kMarkSize = 6;
constexpr int kPixelsPerSlot = 4;
constexpr int kBarWidth = 5;
constexpr int kCatchUpScale = 5;  // catch-up pixels per bar pixel

void DrawMark(DrawingSurface& surface, const ChartLayout& chart, Rgb colour, int slot, int top, int bottom) {
  surface.SetBrushColour(colour);
  int x = kPixelsPerSlot * slot + chart.markX0;
  // In the W chart (markX0 0, limit 370) slot 92 stands at 368 and shows, while slot 93 would
  // stand at 372 and is drawn at 1000 instead.
  if (x > chart.markLimit) x = kHiddenMarkX;
  surface.Ellipse(x, top, x + kMarkSize, bottom);
}

// List entries count from 1. Both rows share one x scale, so a right-turner of the merging
// approach stands directly below the place of the same slot in the first row.
void DrawMarks(const RunState& state, DrawingSurface& surface, const ChartLayout& chart, int n) {
  const Approach a = chart.approach, b = MergingApproach(a);
  const VehicleColourTable& colours = state.VehicleColour;
  const ChartRows& rows = chart.rows;
  for (int i = 1; i <= n; ++i) {
    DrawMark(surface, chart, chart.straight.Resolve(colours), state.StraightList[a][i], rows.firstTop,
             rows.firstBottom);
    DrawMark(surface, chart, chart.right.Resolve(colours), state.RightList[a][i], rows.firstTop,
             rows.firstBottom);
    DrawMark(surface, chart, chart.exit.Resolve(colours), state.ExitList[a][i], rows.firstTop,
             rows.firstBottom);
    DrawMark(surface, chart, chart.space.Resolve(colours), state.SpaceList[a][i], rows.firstTop,
             rows.firstBottom);
    DrawMark(surface, chart, chart.mergingRight.Resolve(colours), state.RightList[b][i], rows.secondTop,
             rows.secondBottom);
  }
}

// From each straight vehicle's slot w to the slot w - C / 20 of the rail entry it was given.
void DrawConnectingLines(const RunState& state, DrawingSurface& surface, const ChartLayout& chart, int n) {
  const Approach a = chart.approach;
  for (int i = 1; i <= n; ++i) {
    const int w = state.StraightList[a][i];
    const long double catchUp = state.CatchUp[a][i];
    // Lines are not tested against markLimit, so a vehicle whose mark was moved away still gets
    // its line.
    surface.MoveTo(chart.lineConstant - RoundHalfEven(kPixelsPerSlot * (1.0L - w)), chart.rows.lineTop);
    // 20 pixels of catch-up make one slot, drawn 4 pixels wide. In the W chart a vehicle in slot
    // 10 with catch-up 40 has its line start at 6 + 36 = 42 and end at 6 - (8 - 36) = 34, where a
    // line for slot 8 would start. A negative catch-up leans the line to the right.
    surface.LineTo(chart.lineConstant - RoundHalfEven(catchUp * 4 / 20 + kPixelsPerSlot * (1.0L - w)),
                   chart.rows.lineBottom);
  }
}

void DrawLine(DrawingSurface& surface, int x1, int x2, int y) {
  surface.MoveTo(x1, y);
  surface.LineTo(x2, y);
}

// A bar per straight vehicle, rising by a fifth of its catch-up (hanging when negative),
// between reference lines at plus and minus the catch-up limit.
void DrawCatchUpBars(const RunState& state, DrawingSurface& surface, const ChartLayout& chart, int n) {
  const Rgb fill = chart.barFill.Resolve(state.VehicleColour);
  surface.SetBrushColour(fill);
  DrawLine(surface, chart.baseFrom, chart.baseTo, chart.baseY);
  for (int i = 1; i <= n; ++i) {
    // Bars are placed by vehicle index, not by slot, so they stand side by side: in the W chart
    // vehicle 1 spans 15 to 20 and vehicle 2 spans 20 to 25.
    const int x = kBarWidth * i + chart.barX0;
    surface.Rectangle(x, chart.baseY, x + kBarWidth,
                      chart.baseY - RoundHalfEven(state.CatchUp[chart.approach][i] / kCatchUpScale));
  }
  // The caption is written with the silver brush like the other texts. The bar colour then returns
  // and is still set when the chart is done, so later steps that need silver set it themselves.
  surface.SetBrushColour(kSilver);
  surface.TextOut(chart.textX, chart.catchUpTextY, chart.catchUpText);
  surface.SetBrushColour(fill);
  const int reference = state.CatchUpLimit / kCatchUpScale;
  DrawLine(surface, chart.referenceFrom, chart.referenceTo, chart.baseY - reference);
  DrawLine(surface, chart.referenceFrom, chart.referenceTo, chart.baseY + reference);
}

// With a straight count of zero the captions, base line and reference lines still appear, without
// marks, connecting lines or bars.
void DrawChart(const RunState& state, DrawingSurface& surface, const ChartLayout& chart) {
  // Every list of the chart is read up to the approach's own straight count.
  const int n = state.WindowStraightCount[chart.approach];
  // The clear pen leaves the marks without an outline. It must be solid again before the
  // connecting lines, which consist of nothing but pen strokes.
  surface.SetPenStyle(PenStyle::Clear);
  DrawMarks(state, surface, chart, n);
  surface.SetPenStyle(PenStyle::Solid);
  DrawConnectingLines(state, surface, chart, n);
  surface.SetBrushColour(kSilver);
  surface.TextOut(chart.textX, chart.titleY, chart.title);
  surface.TextOut(chart.textX, chart.secondTextY, kSecondText);
  DrawCatchUpBars(state, surface, chart, n);
}

struct TextBlock {
  Approach approach;
  int x, top;
  const char* straightLabel;
  const char* rightLabel;
};

constexpr TextBlock kTextBlocks[] = {
    {Approach::W, 50, 425, "Number of green = ", "Number of blue = "},
    {Approach::S, 450, 425, "Number of red = ", "Number of yellow = "},
    {Approach::E, 450, 245, "Number of bluegreen = ", "Number of lightblue = "},
    {Approach::N, 50, 245, "Number of pink = ", "Number of orange = "},
};
// Six lines take a block from its top down to the access line beneath it: 425 + 6 * 20 = 545 and
// 245 + 6 * 20 = 365. A seventh line in the block would land on that text.
constexpr int kTextLineHeight = 20;

struct AccessLine {
  OutgoingDirection direction;
  const char* label;
  int x, y;
};

// Each line stands under the block of the approach whose straight vehicles leave in that
// direction: right under W, up under S, left under E and down under N.
constexpr AccessLine kAccessLines[] = {
    {OutgoingDirection::Right, "No. of access spaces going right = ", 50, 545},
    {OutgoingDirection::Up, "No. of access spaces going up = ", 450, 545},
    {OutgoingDirection::Left, "No. of access spaces going leftt = ", 450, 365},
    {OutgoingDirection::Down, "No. of access spaces going down = ", 50, 365},
};

void DrawTexts(DrawingSurface& surface, const ResultFigures& f) {
  surface.SetBrushColour(kSilver);
  for (const TextBlock& block : kTextBlocks) {
    const Approach a = block.approach;
    const std::string lines[] = {
        std::string(ApproachCaption(a)),
        block.straightLabel + std::to_string(f.StraightInWindow[a]),
        block.rightLabel + std::to_string(f.RightInWindow[a]),
        "Number of black = " + std::to_string(f.ExitInWindow[a]),
        "Number of spaces = " + std::to_string(f.SpacesInWindow[a]),
        "CAPACITY = " + std::to_string(f.Capacity[a]) + " vok per hour",
    };
    int y = block.top;
    for (const std::string& line : lines) {
      surface.TextOut(block.x, y, line);
      y += kTextLineHeight;
    }
  }
  for (const AccessLine& line : kAccessLines) {
    surface.TextOut(line.x, line.y, line.label + std::to_string(f.AccessSpacesGoing(line.direction)));
  }
}

}  // namespace

void DrawResults(const RunState& state, ResultsOccasion occasion, WindowPort& window) {
  assert(state.Surface && "results are drawn on the window's surface");
  DrawingSurface& surface = *state.Surface;

  for (const ChartLayout& chart : kCharts) DrawChart(state, surface, chart);
  if (occasion == ResultsOccasion::AfterRun) {
    surface.SetPenStyle(PenStyle::Solid);
    surface.SetBrushColour(kSilver);
    DrawGuidewayScene(surface);
  }
  // Written after the scene, so that the scene cannot cover the figures.
  DrawTexts(surface, ComputeResultFigures(state));

  window.BlitSurface(surface);
  if (occasion == ResultsOccasion::AfterRun) {
    window.BlitSurface(surface);
    window.Beep();
  }
}
