/*
 * Draws shapes and text into one QImage: shapes are written straight to its pixels by ShapeRaster,
 * text goes through a QPainter on the same image.
 */
#include "platform/qt/raster_surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace {

constexpr Rgb kPenColour{0, 0, 0};

QRgb ToQRgb(Rgb c) { return qRgb(c.Red, c.Green, c.Blue); }

std::uint32_t* PixelsOf(QImage& image) { return reinterpret_cast<std::uint32_t*>(image.bits()); }

}  // namespace

// Format_RGB32 rows of 800 pixels are 3200 bytes, with no padding, as ShapeRaster expects.
RasterSurface::RasterSurface()
    : image_(kWidth, kHeight, QImage::Format_RGB32), font_(DefaultFont()), shapes_(PixelsOf(image_), ToQRgb) {
  image_.fill(ToQRgb(kSilver));
}

ShapeRaster& RasterSurface::Shapes() {
  // bits() may detach a shared image and so move its pixels; a pointer kept from an earlier call
  // could then still write into the picture someone else holds.
  shapes_.SetPixels(PixelsOf(image_));
  return shapes_;
}

QFont RasterSurface::DefaultFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

void RasterSurface::TextOut(int x, int y, std::string_view text) {
  const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics(font_);
  Shapes().FillBox(x, y, metrics.horizontalAdvance(qtext), metrics.height(), shapes_.BrushColour());
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(font_);
  painter.setPen(QColor(ToQRgb(kPenColour)));
  // drawText places the baseline, while y is the top of the text, so the ascent is added.
  painter.drawText(x, y + metrics.ascent(), qtext);
}
