#pragma once

#include <string>

class QImage;

// The picture as the bytes of a PNG file.
std::string EncodePng(const QImage& image);
