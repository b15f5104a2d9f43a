/*
 * Draws differences between scenarios as dots with interval bars on a scale centred on zero, in
 * one plot for a single comparison and another for several pairs of scenarios. Each plot is laid
 * out first, with a running y that stacks note, rows and axes from the top down, and its final
 * value gives the canvas height. Painting then follows those rectangles, and both plots share the
 * code for a difference and for an axis. In the plot of pairs a row is split into lanes, and the
 * pair's index links lane, legend swatch, colour and comparison.
 */
#include "media/compare_plot.h"

#include <algorithm>
#include <cmath>

#include "media/plot_canvas.h"
#include "study/comparison_groups.h"
#include "study/nice_step.h"
#include "study/plot_colours.h"

namespace {

constexpr int kCompareWidth = 900, kRowHeight = 24, kCompareTop = 130, kGroupGap = 28, kAxisHeight = 44,
              kCompareBottom = 30;
constexpr int kNameRight = 170, kTextLeft = 660;
// Zero sits midway, so that a group's scale runs equally far, by its reach, to either side.
constexpr double kZeroX = (kComparisonScaleLeft + kComparisonScaleRight) / 2.0;
const QColor kSignificantDot = PlotColour(kSignificant), kNotSignificantDot = PlotColour(kNotSignificant),
             kOpen = PlotColour(kOpenDot), kZero = PlotColour(kZeroLine),
             kStripe(245, 245, 245), kCompareNote = PlotColour(kPlotNote);

// Maps a value to its x: -reach falls on the scale's left end and +reach on its right, so with a
// reach of 20 a value of 10 lies halfway from zero to the right end. A reach of 0 puts everything
// on the zero line instead of dividing by it.
double XOf(double value, double reach) {
  return kZeroX + (reach > 0 ? value / reach * (kComparisonScaleRight - kComparisonScaleLeft) / 2.0 : 0);
}

// A difference at `middle`: its interval as a bar, the difference as a dot, filled where it is
// significant, and its numbers at the right, all in `colour`.
void DrawDifference(QPainter& p, const FigureComparison& c, double reach, double middle, double baseline,
                    const QColor& colour, const std::string& text) {
  // The difference itself is dereferenced without a check, so a caller must know that it is there;
  // the interval may be absent, but its two ends must come together. The dot is drawn after the
  // bar so that it lies on top, which lets an open dot show as open.
  p.setPen(QPen(colour, 2));
  if (c.low) p.drawLine(QPointF(XOf(*c.low, reach), middle), QPointF(XOf(*c.high, reach), middle));
  p.setBrush(c.significant ? colour : kOpen);
  p.drawEllipse(QPointF(XOf(*c.difference, reach), middle), 4, 4);
  p.setBrush(Qt::NoBrush);
  p.setPen(colour);
  p.drawText(QPointF(kTextLeft, baseline), PlotText(text));
}

// A plot's heading, in bold, in `box`.
void DrawHeading(QPainter& p, const QRectF& box, int flags, const std::string& text) {
  // The bold font must not outlast the heading: the code that follows draws with the painter's
  // font and measures its text by it.
  p.save();
  QFont bold = p.font();
  bold.setBold(true);
  p.setFont(bold);
  p.drawText(box, flags, PlotText(text));
  p.restore();
}

// Draws the figure's name, the zero line and then the difference, in that order so that the bar
// and dot cover the dashes. Colour and dot filling both tell here whether the difference is
// significant.
void DrawRow(QPainter& p, const ComparisonLayout::Row& row, double reach, const FigureComparison& c) {
  const Figure& figure = Figures()[static_cast<std::size_t>(row.figure)];
  const QFontMetrics metrics(p.font());
  // Half the ascent below the middle centres the text on the row: a row at 130 has its middle at
  // 142, and an ascent of 12 puts the baseline at 147.
  const double middle = row.area.top() + kRowHeight / 2.0, baseline = middle + metrics.ascent() / 2.0 - 1;
  const QString name = PlotText(figure.name);
  p.setPen(Qt::black);
  p.drawText(QPointF(kNameRight - metrics.horizontalAdvance(name), baseline), name);
  p.setPen(QPen(kZero, 1, Qt::DashLine));
  p.drawLine(QPointF(kZeroX, row.area.top() + 3), QPointF(kZeroX, row.area.bottom() - 2));
  DrawDifference(p, c, reach, middle, baseline, c.significant ? kSignificantDot : kNotSignificantDot,
                 DifferenceText(c, figure.decimals));
}

// The group's x axis: ticks about zero and what is measured, in the group's unit.
void DrawAxis(QPainter& p, const ComparisonLayout::Group& group, const std::string& label) {
  const QFontMetrics metrics(p.font());
  const double y = group.axis.top();
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(QPointF(kComparisonScaleLeft, y), QPointF(kComparisonScaleRight, y));
  // The step is chosen for the whole width of the scale, which is twice the reach.
  const double step = NiceStep(2 * group.reach, 4);
  const int decimals = DecimalsFor(step);
  // Starting at a whole multiple of the step makes a tick fall on zero: a reach of 12 with a step
  // of 5 gives -10, -5, 0, 5 and 10. The small allowance at the end keeps the last tick when
  // repeated adding has drifted slightly past the reach.
  for (double v = -std::floor(group.reach / step) * step; v <= group.reach + 1e-9 * step; v += step) {
    const double x = XOf(v, group.reach);
    p.drawLine(QPointF(x, y), QPointF(x, y + 4));
    // The same drift can leave a tiny value, perhaps negative, where zero is meant, which would
    // print as "-0". This label is the tick's own and hides the parameter only inside the loop.
    const QString label = QString::number(std::abs(v) < 1e-12 ? 0.0 : v, 'f', decimals);
    p.drawText(QPointF(x - metrics.horizontalAdvance(label) / 2.0, y + 6 + metrics.ascent()), label);
  }
  const QString unit = PlotText(label);
  p.drawText(QPointF(kZeroX - metrics.horizontalAdvance(unit) / 2.0, y + 10 + 2 * metrics.ascent()), unit);
}

// The lines the note takes, at about 100 characters of the plot's font to a line.
constexpr int kNoteLineHeight = 17, kNoteLineCharacters = 100;
// Rounds up: an empty note takes no line, 100 characters take one and 101 take two. It is an
// estimate by length, while the painter wraps at words, so the boxes the notes are drawn in are
// one line higher.
int NoteLines(const std::string& note) {
  return static_cast<int>((note.size() + kNoteLineCharacters - 1) / kNoteLineCharacters);
}

// A lane of several scenarios' plot: one pair's difference of the row's figure.
constexpr int kLaneHeight = 16, kLegendEntryWidth = 105, kLegendLineHeight = 22, kSwatch = 12;
constexpr int kHeadingLineHeight = 16, kHeadingLineCharacters = 105, kKeyLineHeight = 18;

// The colour is the pair's, to match the legend, so significance shows only in whether the dot is
// filled.
void DrawLane(QPainter& p, const QRect& lane, double reach, const FigureComparison& c, const Figure& figure,
              const QColor& colour) {
  if (!c.difference) return;  // no run has the figure in both of this pair
  const QFontMetrics metrics(p.font());
  const double middle = lane.top() + kLaneHeight / 2.0, baseline = middle + metrics.ascent() / 2.0 - 1;
  DrawDifference(p, c, reach, middle, baseline, colour, PairDifferenceText(c, figure.decimals));
}

// The title's lines: each of the heading's lines, wrapped at about kHeadingLineCharacters.
int HeadingLines(const std::string& title) {
  int lines = 0;
  // The end is included so that an empty title still counts as one line. Without a further line
  // break the end is the title's size, and the next start lies past it and stops the loop. A line
  // of 105 characters counts once, one of 106 twice.
  for (std::size_t start = 0; start <= title.size();) {
    const std::size_t end = std::min(title.find('\n', start), title.size());
    lines +=
        std::max(1, static_cast<int>((end - start + kHeadingLineCharacters - 1) / kHeadingLineCharacters));
    start = end + 1;
  }
  return lines;
}

// The picture's top, down to the key's last baseline.
int ScenariosKeyTop(const std::string& title) { return 12 + kHeadingLineHeight * HeadingLines(title) + 14; }

}  // namespace

// Three rows from y = 130 lie at 130, 154 and 178, their axis at 204, and the next group starts at
// 202 + 44 + 28 = 274.
ComparisonLayout LayOutComparison(const ComparisonTotals& totals, double confidence) {
  const ComparisonGroups shown = GroupComparison(totals, confidence);
  ComparisonLayout layout{{}, shown.unchanged, shown.missing, NotDrawnText(shown), 0};
  int y = kCompareTop + kNoteLineHeight * NoteLines(layout.notDrawn);
  for (const ComparisonGroup& group : shown.groups) {
    // The reference holds only until the next group is appended, which may move the vector's
    // elements; each pass takes a new one.
    ComparisonLayout::Group& laid =
        layout.groups.emplace_back(ComparisonLayout::Group{group.unit, group.reach, {}, {}});
    for (int figure : group.figures) {
      laid.rows.push_back({figure, QRect(10, y, kCompareWidth - 20, kRowHeight)});
      y += kRowHeight;
    }
    laid.axis = QRect(10, y + 2, kCompareWidth - 20, kAxisHeight);
    y += kAxisHeight + kGroupGap;
  }
  layout.height = y + kCompareBottom;
  return layout;
}

std::string PlotComparison(const ComparisonTotals& totals, double confidence, const std::string& heading) {
  const ComparisonLayout layout = LayOutComparison(totals, confidence);
  PlotCanvas canvas(kCompareWidth, layout.height);
  QPainter& p = canvas.Painter();
  DrawHeading(p, QRectF(20, 12, kCompareWidth - 40, 60), Qt::AlignLeft | Qt::AlignTop,
              ComparisonPlotTitle(heading));
  // Both lines are read by index, so the key must have at least two.
  const std::vector<std::string> key = ComparisonPlotKey(confidence);
  p.drawText(QPointF(20, 90), PlotText(key[0]));
  p.drawText(QPointF(20, 108), PlotText(key[1]));
  p.setPen(kCompareNote);
  p.drawText(QRectF(20, 116, kCompareWidth - 40, kNoteLineHeight * (NoteLines(layout.notDrawn) + 1)),
             Qt::TextWordWrap, PlotText(layout.notDrawn));
  for (const ComparisonLayout::Group& group : layout.groups) {
    for (std::size_t r = 0; r < group.rows.size(); ++r) {
      const ComparisonLayout::Row& row = group.rows[r];
      if (r % 2 == 0) p.fillRect(row.area, kStripe);
      // The confidence must be the one the layout was made with, since the group's reach comes
      // from that grouping.
      DrawRow(p, row, group.reach, CompareFigure(totals, row.figure, confidence));
    }
    DrawAxis(p, group, DifferenceAxisLabel(group.unit));
  }
  return canvas.Png();
}

namespace {

// Takes comparisons already grouped, so that the plot can group once and use the same result for
// layout and drawing.
ScenariosComparisonLayout LayOutGroups(const ScenariosComparisonGroups& shown, double confidence,
                                       const std::string& heading) {
  ScenariosComparisonLayout layout{{}, {}, shown.unchanged, shown.missing, NotDrawnText(shown), 0};
  const std::size_t keyLines = ScenariosPlotKey(confidence, shown.pairs.size()).size();
  // The title is wrapped, so its length moves everything below: a title of one line puts the key's
  // top at 12 + 16 + 14 = 42.
  int y = ScenariosKeyTop(ScenariosPlotTitle(heading)) + kKeyLineHeight * static_cast<int>(keyLines) + 10;
  constexpr int kPerLine = (kCompareWidth - 40) / kLegendEntryWidth;
  for (std::size_t pair = 0; pair < shown.pairs.size(); ++pair) {
    // 860 / 105 leaves room for 8 entries to a line, so the pair at index 9 goes to the second
    // line, second column, at x = 125.
    const int line = static_cast<int>(pair) / kPerLine, column = static_cast<int>(pair) % kPerLine;
    layout.legend.emplace_back(20 + column * kLegendEntryWidth, y + line * kLegendLineHeight, kSwatch,
                               kSwatch);
  }
  // Rounded up to whole lines: 8 pairs take one, 9 take two, and none take no space.
  y += kLegendLineHeight * ((static_cast<int>(shown.pairs.size()) + kPerLine - 1) / kPerLine);
  y += kNoteLineHeight * NoteLines(layout.notDrawn) + 8;
  // A row is as high as its lanes together, 48 pixels for three pairs, and the lanes fill it from
  // the top in the order of the pairs.
  const int rowHeight = kLaneHeight * static_cast<int>(shown.pairs.size());
  for (const ComparisonGroup& group : shown.groups) {
    ScenariosComparisonLayout::Group& laid =
        layout.groups.emplace_back(ScenariosComparisonLayout::Group{group.unit, group.reach, {}, {}});
    for (int figure : group.figures) {
      ScenariosComparisonLayout::Row& row = laid.rows.emplace_back(
          ScenariosComparisonLayout::Row{figure, QRect(10, y, kCompareWidth - 20, rowHeight), {}});
      for (std::size_t pair = 0; pair < shown.pairs.size(); ++pair)
        row.lanes.emplace_back(10, y + kLaneHeight * static_cast<int>(pair), kCompareWidth - 20, kLaneHeight);
      y += rowHeight;
    }
    laid.axis = QRect(10, y + 2, kCompareWidth - 20, kAxisHeight);
    y += kAxisHeight + kGroupGap;
  }
  layout.height = y + kCompareBottom;
  return layout;
}

}  // namespace

ScenariosComparisonLayout LayOutScenariosComparison(const ScenarioComparison& compared, double confidence,
                                                    const std::string& heading) {
  return LayOutGroups(GroupScenariosComparison(compared, confidence), confidence, heading);
}

std::string PlotScenariosComparison(const ScenarioComparison& compared, double confidence,
                                    const std::string& heading) {
  const ScenariosComparisonGroups shown = GroupScenariosComparison(compared, confidence);
  const ScenariosComparisonLayout layout = LayOutGroups(shown, confidence, heading);
  const std::string title = ScenariosPlotTitle(heading);
  PlotCanvas canvas(kCompareWidth, layout.height);
  QPainter& p = canvas.Painter();
  DrawHeading(p, QRectF(20, 12, kCompareWidth - 40, kHeadingLineHeight * (HeadingLines(title) + 1)),
              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
  const std::vector<std::string> key = ScenariosPlotKey(confidence, shown.pairs.size());
  int baseline = ScenariosKeyTop(title);
  // The baseline moves down before each line is drawn, so under a title of one line the key stands
  // at 60, 78 and so on. It ends on the last line, which the note's position below may need.
  for (const std::string& line : key) p.drawText(QPointF(20, baseline += kKeyLineHeight), PlotText(line));
  std::vector<QColor> colours;
  const QFontMetrics metrics(p.font());
  for (std::size_t pair = 0; pair < shown.pairs.size(); ++pair) {
    colours.push_back(PlotColour(PairColour(pair)));
    const QRect& swatch = layout.legend[pair];
    p.fillRect(swatch, colours.back());
    p.setPen(Qt::black);
    p.drawText(QPointF(swatch.right() + 7, swatch.center().y() + metrics.ascent() / 2.0),
               PlotText(shown.pairs[pair]));
  }
  // With no pairs there is no swatch to measure from, and the note follows the key directly.
  const int noteTop =
      layout.legend.empty() ? baseline : layout.legend.back().bottom() + kLegendLineHeight / 2;
  p.setPen(kCompareNote);
  p.drawText(QRectF(20, noteTop, kCompareWidth - 40, kNoteLineHeight * (NoteLines(layout.notDrawn) + 1)),
             Qt::TextWordWrap, PlotText(layout.notDrawn));
  for (const ScenariosComparisonLayout::Group& group : layout.groups) {
    for (std::size_t r = 0; r < group.rows.size(); ++r) {
      const ScenariosComparisonLayout::Row& row = group.rows[r];
      if (r % 2 == 0) p.fillRect(row.area, kStripe);
      const Figure& figure = Figures()[static_cast<std::size_t>(row.figure)];
      const QString name = PlotText(figure.name);
      p.setPen(Qt::black);
      p.drawText(QPointF(kNameRight - metrics.horizontalAdvance(name),
                         row.area.center().y() + metrics.ascent() / 2.0),
                 name);
      p.setPen(QPen(kZero, 1, Qt::DashLine));
      p.drawLine(QPointF(kZeroX, row.area.top() + 3), QPointF(kZeroX, row.area.bottom() - 2));
      // Comparisons are looked up by the figure's number, not by its place in the group, and then
      // by pair.
      const std::vector<FigureComparison>& across = shown.comparisons[static_cast<std::size_t>(row.figure)];
      for (std::size_t pair = 0; pair < row.lanes.size(); ++pair)
        DrawLane(p, row.lanes[pair], group.reach, across[pair], figure, colours[pair]);
    }
    // The axis code takes the other layout's group type, so one is built on the spot; its rows can
    // stay empty because only the reach and the axis rectangle are read.
    DrawAxis(p, {group.unit, group.reach, {}, group.axis}, PairsAxisLabel(group.unit));
  }
  return canvas.Png();
}
