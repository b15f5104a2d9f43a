/*
 * Paints a small picture of a crossing in one pass, relying on paint order: each later shape
 * covers what lies beneath it.
 */
#include "app/logo.h"

#include <QPainter>

QImage MakeLogo() {
  constexpr int kWidth = 97, kHeight = 81;
  QImage logo(kWidth, kHeight, QImage::Format_RGB32);
  logo.fill(QColor(192, 192, 192));
  QPainter p(&logo);
  p.setPen(Qt::black);
  // The two double guideways, one over the other.
  p.drawLine(0, 38, kWidth, 38);
  p.drawLine(0, 43, kWidth, 43);
  // Blanks x 42 to 54 and y 30 to 50, so the horizontal pair breaks off there and the vertical
  // pair, drawn next, seems to pass above it.
  p.fillRect(42, 30, 13, 21, QColor(192, 192, 192));
  p.drawLine(45, 0, 45, kHeight);
  p.drawLine(51, 0, 51, kHeight);
  // A few vehicles in the colours of their approaches.
  const struct {
    int x, y;
    QColor colour;
  } dots[] = {{12, 41, QColor(0, 255, 0)},   {27, 41, QColor(0, 255, 0)}, {80, 36, QColor(0, 127, 127)},
              {48, 12, QColor(255, 0, 255)}, {48, 66, QColor(255, 0, 0)}, {65, 36, QColor(0, 255, 255)}};
  // Without this the dots would get black outlines.
  p.setPen(Qt::NoPen);
  for (const auto& dot : dots) {
    p.setBrush(dot.colour);
    p.drawEllipse(dot.x - 3, dot.y - 3, 6, 6);
  }
  p.setPen(Qt::black);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRect(0, 68, kWidth, 13), Qt::AlignCenter, QStringLiteral("VOK 2001"));
  return logo;
}
