#pragma once

#include <memory>

#include "media/video_encoder.h"

// An animated GIF, lossless: one global palette of the pictures' own colours, and of each
// picture only the rectangle that changed, its unchanged pixels transparent so that they show
// the picture before. Delays are whole hundredths of a second, rounded so that the pictures
// keep to the rate over the whole animation. It loops. The same pictures give the same bytes.
std::unique_ptr<VideoEncoder> MakeGifEncoder(int fps);
