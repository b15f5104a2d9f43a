#include "media/compare_plot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "media/plot_canvas.h"
#include "study/batch_report.h"

namespace {

constexpr int kWidth = 900, kRowHeight = 24, kTop = 140, kBottom = 40;
constexpr int kNameRight = 170, kScaleLeft = 190, kScaleRight = 640, kTextLeft = 660;
const QColor kSignificant(200, 30, 30), kNotSignificant(120, 120, 120), kZero(60, 60, 60),
    kStripe(245, 245, 245);

void DrawRow(QPainter& p, int y, const Figure& figure, const FigureComparison& c) {
  const QFontMetrics metrics(p.font());
  const double middle = y + kRowHeight / 2.0;
  const QString name = QString::fromStdString(figure.name);
  p.setPen(Qt::black);
  p.drawText(QPointF(kNameRight - metrics.horizontalAdvance(name), middle + metrics.ascent() / 2.0 - 1),
             name);
  const double zeroX = (kScaleLeft + kScaleRight) / 2.0;
  p.setPen(QPen(kZero, 1, Qt::DashLine));
  p.drawLine(QPointF(zeroX, y + 3), QPointF(zeroX, y + kRowHeight - 3));
  if (!c.difference) {
    p.setPen(kNotSignificant);
    p.drawText(QPointF(kTextLeft, middle + metrics.ascent() / 2.0 - 1),
               QStringLiteral("no run has it in both"));
    return;
  }
  // The row's own scale: its interval fills most of the half it lies in.
  const double reach =
      std::max({std::abs(*c.difference), std::abs(c.low.value_or(0)), std::abs(c.high.value_or(0))});
  const double scale = reach > 0 ? (kScaleRight - kScaleLeft) / 2.0 * 0.9 / reach : 0;
  const auto x = [&](double v) { return zeroX + v * scale; };
  const QColor colour = c.significant ? kSignificant : kNotSignificant;
  p.setPen(QPen(colour, 2));
  if (c.low) p.drawLine(QPointF(x(*c.low), middle), QPointF(x(*c.high), middle));
  p.setBrush(c.significant ? QBrush(colour) : QBrush(Qt::white));
  p.drawEllipse(QPointF(x(*c.difference), middle), 4, 4);
  p.setBrush(Qt::NoBrush);
  const int decimals = figure.decimals;
  const std::string text = c.low ? fmt::format("{} ({} to {})", Fixed(c.difference, decimals),
                                               Fixed(c.low, decimals), Fixed(c.high, decimals))
                                 : Fixed(c.difference, decimals);
  p.setPen(colour);
  p.drawText(QPointF(kTextLeft, middle + metrics.ascent() / 2.0 - 1), QString::fromStdString(text));
}

}  // namespace

QRect ComparisonRowArea(int figure) { return {10, kTop + figure * kRowHeight, kWidth - 20, kRowHeight}; }

std::string PlotComparison(const ComparisonTotals& totals, double confidence, const std::string& heading) {
  PlotCanvas canvas(kWidth, kTop + kFigureCount * kRowHeight + kBottom);
  QPainter& p = canvas.Painter();
  p.save();
  QFont bold = p.font();
  bold.setBold(true);
  p.setFont(bold);
  p.drawText(QRectF(20, 12, kWidth - 40, 60), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(heading));
  p.restore();
  const double percent = confidence * 100;
  p.drawText(QPointF(20, 90),
             QString::fromStdString(fmt::format(
                 "Mean difference B - A per run (dot) and its {}% confidence interval (bar), each "
                 "row on its own scale about zero (dashed).",
                 PercentText(confidence))));
  p.drawText(QPointF(20, 110),
             QString::fromStdString(fmt::format(
                 "Red: significant at the {:g}% level (paired t test); grey: not.", 100 - percent)));
  for (int i = 0; i < kFigureCount; ++i) {
    const QRect row = ComparisonRowArea(i);
    if (i % 2 == 0) p.fillRect(row, kStripe);
    DrawRow(p, row.top(), Figures()[static_cast<std::size_t>(i)], CompareFigure(totals, i, confidence));
  }
  return canvas.Png();
}
