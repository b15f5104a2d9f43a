#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <string>

#include "platform/colour.h"
#include "platform/qt/offscreen_application.h"
#include "study/nice_step.h"

// A white picture to plot on, with an antialiased painter in DejaVu Sans (which the project
// installs, so every machine draws the same); Png() ends the painting and gives the file.
class PlotCanvas {
 public:
  PlotCanvas(int width, int height);
  QPainter& Painter() { return painter_; }
  std::string Png();

 private:
  OffscreenApplication application_;  // text needs one
  QImage image_;
  QPainter painter_;
};

// A text of the library's (UTF-8) as the painter takes it.
inline QString PlotText(const std::string& text) { return QString::fromStdString(text); }

// A colour of the library's as the painter takes it.
inline QColor PlotColour(Rgb c) { return {c.Red, c.Green, c.Blue}; }

// A closed range of values on an axis.
struct AxisRange {
  double low, high;
};

// One panel of a plot: `area` on the picture shows x over `x` and y over `y`.
class PlotPanel {
 public:
  PlotPanel(QPainter& painter, QRect area, AxisRange x, AxisRange y);

  QPointF At(double x, double y) const;

  // Light grid lines and labelled ticks every `step` on each axis, the frame, and the title
  // above the frame in bold.
  void DrawAxes(const QString& title, double xStep, int xDecimals, double yStep, int yDecimals);
  void DrawXLabel(const QString& label);
  void DrawYLabel(const QString& label);

  // Legend entries on the right of the panel, from the top: a swatch and a name each.
  void DrawLegend(const std::vector<std::pair<QColor, QString>>& entries, const QString& note = {});

 private:
  QPainter& p_;
  QRect area_;
  AxisRange x_, y_;
};
