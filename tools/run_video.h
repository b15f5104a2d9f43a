#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "tools/video_encoder.h"

// How a run becomes a video: the pictures of frames 1, 1 + every, 1 + 2 every, ... as the
// window showed them, `fps` of them a second, then the results picture for `holdSeconds`.
struct VideoPlan {
  VideoFormat format = VideoFormat::Gif;
  int every = 10;
  int fps = 25;
  int holdSeconds = 3;
};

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
