/*
 * Turns a design study's plot description into PNG bytes, with PlotDesign choosing the drawing by
 * kind: bands go to the sweep's plot, heatmaps and effects are drawn here. Both of those start
 * from a heading whose height is reckoned from text lengths before anything is painted, because
 * the canvas needs its full height when it is made. LayOutHeatmaps and LayOutEffects work out
 * positions from that same height, and the drawing code takes its cells and scales from them, so a
 * caller asking for a layout gets the places really painted. A change to the heading's spacing
 * therefore has to be made both where it is measured and where it is drawn.
 */
#include "media/design_plot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "media/plot_canvas.h"
#include "media/sweep_plot.h"
#include "study/batch_report.h"
#include "study/comparison_groups.h"
#include "study/plot_colours.h"

namespace {

constexpr int kDesignWidth = 900, kMargin = 20;

// The heading: the title in bold, the key and the notes under it, each wrapped; the lines a
// text takes are reckoned at about 95 characters of the title's font and 110 of the others'.
constexpr int kTitleLineHeight = 19, kTitleLineCharacters = 95, kLineHeight = 17, kLineCharacters = 110;
// Division rounded up, with at least one line even for empty text: at 95 a line, 95 bytes give 1
// and 96 give 2. It counts bytes, so a UTF-8 letter of two bytes counts twice and the estimate
// errs towards more room.
int LinesOf(const std::string& text, int perLine) {
  return std::max(1, static_cast<int>((text.size() + static_cast<std::size_t>(perLine) - 1) /
                                      static_cast<std::size_t>(perLine)));
}
// Adds up the same steps DrawHeading takes down the page, plus 10 at the end; the legend, the maps
// and the effect rows all start from this sum. With a title and key of one line each and no notes
// it is 12 + 19 + 6 + 17 + 4 + 10 = 68.
int HeadingHeight(const DesignPlot& plot) {
  int height = 12 + kTitleLineHeight * LinesOf(plot.title, kTitleLineCharacters) + 6;
  height += kLineHeight * LinesOf(plot.key, kLineCharacters) + 4;
  for (const std::string& note : plot.notes) height += kLineHeight * LinesOf(note, kLineCharacters);
  return height + 10;
}

// Draws the heading; the height it takes.
void DrawHeading(QPainter& p, const DesignPlot& plot) {
  const double width = kDesignWidth - 2 * kMargin;
  double y = 12;
  // Saved so that the bold 15-pixel font ends with the title; the key, the notes and whatever is
  // drawn later use the canvas's own font.
  p.save();
  QFont bold = p.font();
  bold.setBold(true);
  bold.setPixelSize(15);
  p.setFont(bold);
  const double titleHeight = kTitleLineHeight * LinesOf(plot.title, kTitleLineCharacters);
  p.drawText(QRectF(kMargin, y, width, titleHeight + 4), Qt::TextWordWrap, PlotText(plot.title));
  p.restore();
  y += titleHeight + 6;
  const double keyHeight = kLineHeight * LinesOf(plot.key, kLineCharacters);
  p.setPen(Qt::black);
  p.drawText(QRectF(kMargin, y, width, keyHeight + 4), Qt::TextWordWrap, PlotText(plot.key));
  y += keyHeight + 4;
  p.setPen(PlotColour(kPlotNote));
  for (const std::string& note : plot.notes) {
    const double noteHeight = kLineHeight * LinesOf(note, kLineCharacters);
    p.drawText(QRectF(kMargin, y, width, noteHeight + 4), Qt::TextWordWrap, PlotText(note));
    y += noteHeight;
  }
}

// Heatmaps: three a row, each its title, its cells with the levels along two sides and the
// factors under and beside them, and its colour key under.
constexpr int kMapsPerRow = 3, kMapWidth = (kDesignWidth - 2 * kMargin) / kMapsPerRow;
// A map's column is (900 - 40) / 3 = 286 wide: 52 for the row labels, 212 of cells, and 22 left
// over before the next map.
constexpr int kMapLeft = 52, kMapTop = 22, kCellsWidth = 212, kCellsHeight = 150, kMapHeight = 262;
constexpr int kLegendHeight = 28;  // the frontier's line and what it is

void DrawFrontierLegend(QPainter& p, const DesignHeatmaps& maps, int top) {
  // LayOutHeatmaps reserves kLegendHeight on this same condition; the two must agree, or the maps
  // would overlap the legend or leave a gap.
  if (maps.frontier.empty()) return;
  p.setPen(QPen(PlotColour(kFrontierLine), 3));
  p.drawLine(QPointF(kMargin, top + 10), QPointF(kMargin + 30, top + 10));
  p.setPen(Qt::black);
  p.drawText(QPointF(kMargin + 38, top + 14), PlotText(maps.frontierLabel));
}

// Paints in layers, each over the one before: cell fills, rings, frontier, frame, then the labels
// and the colour key outside the cells.
void DrawHeatmap(QPainter& p, const DesignHeatmaps& maps, const DesignHeatmap& map,
                 const HeatmapLayout::Map& at) {
  const QRect area = at.cells;
  const QFontMetrics metrics(p.font());
  const double cellWidth = static_cast<double>(area.width()) / static_cast<double>(maps.xLevels.size()),
               cellHeight = static_cast<double>(area.height()) / static_cast<double>(maps.yLevels.size());
  // Row 0 lies at the bottom, so rows are counted upwards. QRect::bottom() is the last pixel
  // inside, hence the + 1 to reach the true edge. With 3 rows in 150 pixels, row 0 covers 100 to
  // 150 from the top and row 2 covers 0 to 50.
  const auto cellRect = [&](int column, int row) {
    return QRectF(area.left() + column * cellWidth, area.bottom() + 1 - (row + 1) * cellHeight, cellWidth,
                  cellHeight);
  };
  p.save();
  QFont bold = p.font();
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(Qt::black);
  p.drawText(QPointF(area.left() - kMapLeft + 6, area.top() - 8), PlotText(map.title));
  p.restore();

  // Cell edges can fall between pixels (5 columns are 42.4 wide each); smoothing them would leave
  // blended seams between neighbours.
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const HeatCell& cell : map.cells) {
    const QRectF r = cellRect(cell.column, cell.row);
    if (cell.colour) {
      p.fillRect(r, PlotColour(*cell.colour));
    } else {
      p.fillRect(r, PlotColour(kSkippedCell));
      // A cell without a colour gets the plain fill either way; the cross sets apart those marked
      // skipped.
      if (cell.skipped) {
        p.setPen(QPen(PlotColour(kSkippedCross), 1));
        const QRectF inner =
            r.adjusted(cellWidth * 0.25, cellHeight * 0.25, -cellWidth * 0.25, -cellHeight * 0.25);
        p.drawLine(inner.topLeft(), inner.bottomRight());
        p.drawLine(inner.topRight(), inner.bottomLeft());
      }
    }
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  // A second pass, so that no neighbour's fill can cover a ring. The radius follows the cell's
  // shorter side but never falls below 2 pixels: a cell of 21.2 by 18.75 gets 5.25.
  for (const HeatCell& cell : map.cells) {
    if (!cell.undecided) continue;
    const QRectF r = cellRect(cell.column, cell.row);
    const double radius = std::max(2.0, std::min(cellWidth, cellHeight) * 0.28);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 3));  // a dark edge, so the ring shows on the scale's light end too
    p.drawEllipse(r.center(), radius, radius);
    p.setPen(QPen(PlotColour(kUndecidedMark), 1.5));
    p.drawEllipse(r.center(), radius, radius);
  }
  if (!maps.frontier.empty()) {
    QPolygonF line;
    // Frontier points are in cell units from the bottom left corner of the area, so whole numbers
    // are cell edges, not centres. With 4 columns and 3 rows, (1, 2) lands 53 pixels from the left
    // and 100 above the bottom.
    for (const auto& [x, y] : maps.frontier)
      line << QPointF(area.left() + x * cellWidth, area.bottom() + 1 - y * cellHeight);
    p.setPen(QPen(PlotColour(kFrontierLine), 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPolyline(line);
  }
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  // Half a pixel outwards puts the one-pixel frame just outside the area, leaving the outermost
  // cells' pixels their full colour.
  p.drawRect(QRectF(area).adjusted(-0.5, -0.5, 0.5, 0.5));

  // The levels: every one where they fit, else every second or more.
  const auto every = [](double room, double need) {
    // The step between labelled levels: 20 columns are 10.6 pixels wide, and 26 / 10.6 rounded up
    // labels every third. The first level is always labelled, the last only if the step meets it.
    // Room counts as at least one pixel, which keeps the division finite.
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(need / std::max(room, 1.0))));
  };
  p.setPen(Qt::black);
  const std::size_t xEvery = every(cellWidth, 26);
  for (std::size_t i = 0; i < maps.xLevels.size(); i += xEvery) {
    const QString text = QString::number(maps.xLevels[i]);
    const QRectF r = cellRect(static_cast<int>(i), 0);
    p.drawText(
        QPointF(r.center().x() - metrics.horizontalAdvance(text) / 2.0, area.bottom() + 4 + metrics.ascent()),
        text);
  }
  const std::size_t yEvery = every(cellHeight, 14);
  for (std::size_t i = 0; i < maps.yLevels.size(); i += yEvery) {
    const QString text = QString::number(maps.yLevels[i]);
    const QRectF r = cellRect(0, static_cast<int>(i));
    p.drawText(QPointF(area.left() - 5 - metrics.horizontalAdvance(text),
                       r.center().y() + metrics.ascent() / 2.0 - 1),
               text);
  }
  p.save();
  QFont small = p.font();
  small.setPixelSize(11);
  p.setFont(small);
  const QFontMetrics smallMetrics(small);
  const QString xLabel = PlotText(maps.xLabel), yLabel = PlotText(maps.yLabel);
  p.drawText(QPointF(area.center().x() - smallMetrics.horizontalAdvance(xLabel) / 2.0,
                     area.bottom() + 18 + metrics.ascent()),
             xLabel);
  // Moving before turning keeps the offset in page coordinates. After the quarter turn the text
  // runs upwards, so half its width back along x centres it vertically; the restore undoes the
  // turn as well as the small font.
  p.translate(area.left() - 36, area.center().y());
  p.rotate(-90);
  p.drawText(QPointF(-smallMetrics.horizontalAdvance(yLabel) / 2.0, 0), yLabel);
  p.restore();

  // The colour key: the scale from the least mean to the greatest, with both.
  p.setRenderHint(QPainter::Antialiasing, false);
  const QRect key = at.key;
  for (int x = 0; x < key.width(); ++x) {
    // Dividing by the width less one makes the first pixel column exactly the low value and the
    // last exactly the high one: at 212 wide, x = 211 gives map.high.
    const double value = map.low + (map.high - map.low) * x / std::max(1, key.width() - 1);
    p.fillRect(QRect(key.left() + x, key.top(), 1, key.height()),
               PlotColour(HeatColour(value, map.low, map.high)));
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  const QString low = PlotText(map.lowText), high = PlotText(map.highText);
  p.setPen(Qt::black);
  const double textY = key.bottom() + 3 + metrics.ascent();
  p.drawText(QPointF(key.left(), textY), low);
  p.drawText(QPointF(key.right() + 1 - metrics.horizontalAdvance(high), textY), high);
  const QString unit = PlotText(map.unit);
  p.setPen(PlotColour(kPlotNote));
  p.drawText(QPointF(key.center().x() - metrics.horizontalAdvance(unit) / 2.0, textY), unit);
}

// The layout comes first because it supplies the canvas height; it holds one entry per heatmap in
// the same order, so one index serves both lists.
std::string PlotHeatmaps(const DesignPlot& plot) {
  const HeatmapLayout layout = LayOutHeatmaps(plot);
  PlotCanvas canvas(kDesignWidth, layout.height);
  QPainter& p = canvas.Painter();
  DrawHeading(p, plot);
  DrawFrontierLegend(p, plot.heatmaps, HeadingHeight(plot));
  for (std::size_t i = 0; i < layout.maps.size(); ++i)
    DrawHeatmap(p, plot.heatmaps, plot.heatmaps.maps[i], layout.maps[i]);
  return canvas.Png();
}

// Effects: a row per figure, its name and fit, then a cell per factor, each its own small
// scale from -reach to +reach about a dashed zero, the factors' names over the columns and the
// scale's ends under them.
constexpr int kEffectRowHeight = 22, kEffectNameRight = 150, kFitLeft = 158, kColumnsLeft = 220,
              kColumnsRight = kDesignWidth - kMargin, kEffectColumnGap = 10, kColumnHeadHeight = 40,
              kEffectAxisHeight = 46;

// Takes its rows' top from the same sum as LayOutEffects, which gives the columns here; both must
// change together, or a layout's Middle would miss the painted rows.
std::string PlotEffects(const DesignPlot& plot) {
  const DesignEffectsPlot& effects = plot.effects;
  const int top = HeadingHeight(plot) + kColumnHeadHeight;
  const int height =
      top + kEffectRowHeight * static_cast<int>(effects.rows.size()) + kEffectAxisHeight + kMargin;
  PlotCanvas canvas(kDesignWidth, height);
  QPainter& p = canvas.Painter();
  DrawHeading(p, plot);
  const QFontMetrics metrics(p.font());
  const EffectsLayout columns = LayOutEffects(plot);
  p.save();
  QFont bold = p.font();
  bold.setBold(true);
  p.setFont(bold);
  const QFontMetrics boldMetrics(bold);
  // The names on two lines, every second one higher, where one is wider than its column.
  bool staggered = false;
  // One name too wide for its column staggers them all: even columns move up to 24 pixels above
  // the rows, odd ones stay at 8, and both fit in the 40 of the column head.
  for (const std::string& name : effects.factors)
    staggered = staggered || boldMetrics.horizontalAdvance(PlotText(name)) > columns.columnWidth - 4;
  for (std::size_t f = 0; f < effects.factors.size(); ++f) {
    const QString name = PlotText(effects.factors[f]);
    const double y = staggered && f % 2 == 0 ? top - 24 : top - 8;
    p.drawText(QPointF(columns.X(f, 0) - boldMetrics.horizontalAdvance(name) / 2.0, y), name);
  }
  p.restore();
  const QColor significant = PlotColour(kSignificant), notSignificant = PlotColour(kNotSignificant);
  for (std::size_t r = 0; r < effects.rows.size(); ++r) {
    const EffectRow& row = effects.rows[r];
    const double rowTop = top + static_cast<double>(r) * kEffectRowHeight,
                 middle = rowTop + kEffectRowHeight / 2.0, baseline = middle + metrics.ascent() / 2.0 - 1;
    if (r % 2 == 0)
      p.fillRect(QRectF(kMargin / 2.0, rowTop, kDesignWidth - kMargin, kEffectRowHeight),
                 QColor(245, 245, 245));
    p.setPen(Qt::black);
    const QString name = PlotText(row.name);
    p.drawText(QPointF(kEffectNameRight - metrics.horizontalAdvance(name), baseline), name);
    p.setPen(PlotColour(kPlotNote));
    p.drawText(QPointF(kFitLeft, baseline), PlotText(row.fit));
    for (std::size_t f = 0; f < row.cells.size(); ++f) {
      const EffectCell& cell = row.cells[f];
      // Drawn before the test for a value, so an empty cell still shows its column's zero line.
      p.setPen(QPen(PlotColour(kZeroLine), 1, Qt::DashLine));
      const double zero = columns.X(f, 0);
      p.drawLine(QPointF(zero, rowTop + 3), QPointF(zero, rowTop + kEffectRowHeight - 3));
      if (!cell.src) continue;
      const QColor colour = cell.significant ? significant : notSignificant;
      p.setPen(QPen(colour, 2));
      // Only low is tested, so a cell that has low must have high too.
      if (cell.low)
        p.drawLine(QPointF(columns.X(f, *cell.low), middle), QPointF(columns.X(f, *cell.high), middle));
      // The dot comes after the bar, so an open dot's fill hides the bar running through it.
      p.setBrush(cell.significant ? colour : PlotColour(kOpenDot));
      p.drawEllipse(QPointF(columns.X(f, *cell.src), middle), 4, 4);
      p.setBrush(Qt::NoBrush);
    }
  }
  // Each column's scale under the rows: its ends and zero.
  const double axisY = top + static_cast<double>(effects.rows.size()) * kEffectRowHeight + 2;
  p.setPen(QPen(Qt::black, 1));
  for (std::size_t f = 0; f < effects.factors.size(); ++f) {
    const double left = columns.X(f, -effects.reach), right = columns.X(f, effects.reach);
    p.drawLine(QPointF(left, axisY), QPointF(right, axisY));
    // The ends' numbers inside the column's scale, so that neighbours' never meet; only zero's
    // where the scale is too narrow for all three.
    const QString end = QString::fromStdString(fmt::format("{:g}", effects.reach));
    // Both end labels, taken at the width of the one with a plus, and three zeros' width must fit.
    // With labels 28 wide and a zero 8, the scale has to be wider than 80. The ticks are drawn in
    // either case.
    const bool ends =
        right - left > 2 * metrics.horizontalAdvance("+" + end) + 3 * metrics.horizontalAdvance("0");
    for (const double v : {-effects.reach, 0.0, effects.reach}) {
      const double x = columns.X(f, v);
      p.drawLine(QPointF(x, axisY), QPointF(x, axisY + 4));
      if (v != 0 && !ends) continue;
      const QString label = v == 0 ? QStringLiteral("0") : (v < 0 ? "-" : "+") + end;
      const double width = metrics.horizontalAdvance(label);
      const double from = v < 0 ? x : v > 0 ? x - width : x - width / 2.0;
      p.drawText(QPointF(from, axisY + 6 + metrics.ascent()), label);
    }
  }
  p.setPen(Qt::black);
  const QString axis = PlotText(effects.axisLabel);
  p.drawText(QPointF((kColumnsLeft + kColumnsRight - metrics.horizontalAdvance(axis)) / 2.0,
                     axisY + 12 + 2 * metrics.ascent()),
             axis);
  return canvas.Png();
}

}  // namespace

// Each factor's scale fills its column less the gap, with zero in the middle. For 3 factors the
// columns are 220 wide and the scales 210: factor 1 has zero at 220 + 220 + 105 = 545, and half of
// reach lands at 597.5. Reach must not be zero, and a value beyond it is not clamped but runs on
// towards the next column.
double EffectsLayout::X(std::size_t factor, double value) const {
  const double inner = columnWidth - kEffectColumnGap;
  return kColumnsLeft + static_cast<double>(factor) * columnWidth + inner / 2 + value / reach * inner / 2;
}

EffectsLayout LayOutEffects(const DesignPlot& plot) {
  assert(plot.kind == DesignPlotKind::Effects && "an effects layout is of effects");
  // Counted as at least one, so that a plot without factors does not divide by zero.
  const std::size_t factors = std::max<std::size_t>(1, plot.effects.factors.size());
  // The values fill the struct in the order its fields are declared: top, rowHeight, columnWidth,
  // reach.
  return {static_cast<double>(HeadingHeight(plot) + kColumnHeadHeight), kEffectRowHeight,
          static_cast<double>(kColumnsRight - kColumnsLeft) / static_cast<double>(factors),
          plot.effects.reach};
}

HeatmapLayout LayOutHeatmaps(const DesignPlot& plot) {
  assert(plot.kind == DesignPlotKind::Heatmaps && "a heatmap's layout is of heatmaps");
  HeatmapLayout layout;
  const int top = HeadingHeight(plot) + (plot.heatmaps.frontier.empty() ? 0 : kLegendHeight);
  const int count = static_cast<int>(plot.heatmaps.maps.size());
  for (int i = 0; i < count; ++i) {
    // Maps fill each line from the left: map 4 is in the second column of the second line, its
    // cells at 20 + 286 + 52 = 358 and its top 262 below the first line's.
    const int left = kMargin + (i % kMapsPerRow) * kMapWidth + kMapLeft,
              mapTop = top + (i / kMapsPerRow) * kMapHeight;
    const QRect cells(left, mapTop + kMapTop, kCellsWidth, kCellsHeight);
    // The 44 leaves room between cells and colour key for the column levels and the x label under
    // them.
    layout.maps.push_back({cells, QRect(left, cells.bottom() + 44, kCellsWidth, 10)});
  }
  // Lines of maps rounded up: 4 maps take 2 lines, 524 pixels; no maps take none.
  layout.height = top + kMapHeight * ((count + kMapsPerRow - 1) / kMapsPerRow) + kMargin;
  return layout;
}

std::string PlotDesign(const DesignPlot& plot) {
  switch (plot.kind) {
    case DesignPlotKind::Bands:
      // The bands' plot does its own layout and is handed the title and notes, but not the key.
      return PlotBands(plot.title, plot.bands.xLabel, plot.bands.panels, plot.bands.levels, plot.bands.points,
                       plot.notes);
    case DesignPlotKind::Heatmaps: return PlotHeatmaps(plot);
    case DesignPlotKind::Effects: return PlotEffects(plot);
  }
  // Reached only by a kind outside the cases above, which yields an empty string instead of a PNG.
  return "";
}
