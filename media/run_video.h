#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "media/video_encoder.h"

// A run as a video, made as its VideoPlan says.
class RunVideo {
 public:
  explicit RunVideo(const VideoPlan& plan);

  // Takes the picture of a frame, if the video shows that frame; a FrameWatcher's work.
  void Watch(int frame, const QImage& shown);

  // Adds the results picture and gives the whole file.
  std::string Finish(const QImage& results);

 private:
  VideoPlan plan_;
  std::unique_ptr<VideoEncoder> encoder_;
};
