/*
 * Encodes a picture as PNG in memory, through a buffer over a byte array.
 */
#include "tools/png_encoding.h"

#include <QBuffer>
#include <QImage>

std::string EncodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}
