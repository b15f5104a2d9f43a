/*
 * Encodes through an in-memory buffer and throws when Qt cannot save, so callers never get a
 * partial file.
 */
#include "media/png_encoding.h"

#include <QBuffer>
#include <QImage>
#include <stdexcept>

std::string EncodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
    throw std::runtime_error("the PNG encoder could not save the picture");
  return bytes.toStdString();
}
