#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "media/video_plan.h"

// A video made picture by picture, in memory, at a fixed rate of pictures per second; Finish()
// gives the whole file, to be written whole through the output layer.
class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;

  // Adds a picture (800 x 800) that lasts `ticks` ticks of 1/fps seconds each.
  virtual void Add(const QImage& picture, int ticks) = 0;
  virtual std::string Finish() = 0;
};

std::unique_ptr<VideoEncoder> MakeVideoEncoder(VideoFormat format, int fps);
