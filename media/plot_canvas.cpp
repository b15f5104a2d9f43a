/*
 * Turns data values into pixels and draws a plot's axes, labels and legend on an image held in
 * memory. The canvas keeps one painter open on its image from construction until Png(), and panels
 * only borrow that painter, so the canvas must outlive them and drawing must come before Png().
 * At() is the one mapping from values to pixels, shared by the axes and by callers that plot data.
 */
#include "media/plot_canvas.h"

#include <cmath>

#include "media/png_encoding.h"
#include "study/plot_colours.h"

namespace {
const QColor kGrid(225, 225, 225), kNoteColour = PlotColour(kPlotNote);
constexpr int kFontPixels = 13;
}  // namespace

// The font is sized in pixels, so the fixed pixel offsets used for labels do not depend on the
// image's resolution setting.
PlotCanvas::PlotCanvas(int width, int height) : image_(width, height, QImage::Format_RGB32) {
  image_.fill(Qt::white);
  painter_.begin(&image_);
  painter_.setRenderHint(QPainter::Antialiasing, true);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(kFontPixels);
  painter_.setFont(font);
}

// The painter must end before the image is read, so nothing can be drawn through it afterwards.
std::string PlotCanvas::Png() {
  painter_.end();
  return EncodePng(image_);
}

PlotPanel::PlotPanel(QPainter& painter, QRect area, AxisRange x, AxisRange y)
    : p_(painter), area_(area), x_(x), y_(y) {}

// With left 90, width 600 and a range of 0 to 100, x = 25 lands at 90 + 0.25 * 600 = 240. The y
// term is subtracted because pixels count downward. Values outside the range are not clamped, and
// low must differ from high.
QPointF PlotPanel::At(double x, double y) const {
  return {area_.left() + (x - x_.low) / (x_.high - x_.low) * area_.width(),
          area_.bottom() - (y - y_.low) / (y_.high - y_.low) * area_.height()};
}

void PlotPanel::DrawAxes(const QString& title, double xStep, int xDecimals, double yStep, int yDecimals) {
  const QFontMetrics metrics(p_.font());
  // Visits the multiples of `step` inside the range: 3 to 20 by 5 gives 5, 10, 15, 20. The small
  // tolerance keeps an end tick that rounding would otherwise lose; `step` must be above zero.
  const auto ticks = [](AxisRange range, double step, auto visit) {
    for (double v = std::ceil(range.low / step - 1e-9) * step; v <= range.high + 1e-9 * step; v += step)
      visit(v);
  };
  p_.setPen(QPen(kGrid, 1));
  ticks(y_, yStep, [&](double v) { p_.drawLine(At(x_.low, v), At(x_.high, v)); });
  p_.setPen(QPen(Qt::black, 1));
  // Without this, a brush left by earlier drawing would fill the frame and cover the grid.
  p_.setBrush(Qt::NoBrush);
  p_.drawRect(area_);
  ticks(y_, yStep, [&](double v) {
    const QPointF at = At(x_.low, v);
    p_.drawLine(at, at - QPointF(5, 0));
    const QString text = QString::number(v, 'f', yDecimals);
    p_.drawText(QPointF(at.x() - 9 - metrics.horizontalAdvance(text), at.y() + metrics.ascent() / 2.0 - 1),
                text);
  });
  ticks(x_, xStep, [&](double v) {
    const QPointF at = At(v, y_.low);
    p_.drawLine(at, at + QPointF(0, 5));
    const QString text = QString::number(v, 'f', xDecimals);
    p_.drawText(QPointF(at.x() - metrics.horizontalAdvance(text) / 2.0, at.y() + 6 + metrics.ascent()), text);
  });
  p_.save();
  QFont bold = p_.font();
  bold.setBold(true);
  p_.setFont(bold);
  p_.drawText(QPointF(area_.left(), area_.top() - 8), title);
  p_.restore();
}

void PlotPanel::DrawXLabel(const QString& label) {
  const QFontMetrics metrics(p_.font());
  p_.setPen(Qt::black);
  p_.drawText(QPointF(area_.center().x() - metrics.horizontalAdvance(label) / 2.0, area_.bottom() + 38),
              label);
}

void PlotPanel::DrawYLabel(const QString& label) {
  const QFontMetrics metrics(p_.font());
  p_.save();
  p_.setPen(Qt::black);
  // Once turned, the text's x runs up the screen, so half its width centres it on the panel's
  // height.
  p_.translate(area_.left() - 62, area_.center().y());
  p_.rotate(-90);
  p_.drawText(QPointF(-metrics.horizontalAdvance(label) / 2.0, 0), label);
  p_.restore();
}

void PlotPanel::DrawLegend(const std::vector<std::pair<QColor, QString>>& entries, const QString& note) {
  const QFontMetrics metrics(p_.font());
  double y = area_.top() + 8;
  const double x = area_.right() + 18;
  for (const auto& [colour, name] : entries) {
    QColor band = colour;
    band.setAlpha(55);
    p_.fillRect(QRectF(x, y, 26, 14), band);
    p_.setPen(QPen(colour, 2));
    p_.drawLine(QPointF(x, y + 7), QPointF(x + 26, y + 7));
    p_.setPen(Qt::black);
    p_.drawText(QPointF(x + 34, y + 7 + metrics.ascent() / 2.0 - 1), name);
    y += 22;
  }
  // `y` is now below the last entry, so the note follows however many there are.
  if (note.isEmpty()) return;
  p_.setPen(kNoteColour);
  p_.drawText(QRectF(x, y + 4, 180, 60), Qt::TextWordWrap, note);
}
