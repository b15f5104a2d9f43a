#pragma once

#include <memory>

#include "media/video_encoder.h"

// An MP4 of H.264 video in yuv420p (BT.709, limited range), which common players and browsers
// open, made with FFmpeg's libraries (x264 for the encoding) into memory, its index at the front
// so that it can play while it loads. A picture that lasts several slots is repeated.
std::unique_ptr<VideoEncoder> MakeMp4Encoder(int fps);
