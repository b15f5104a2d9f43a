#pragma once

#include <QImage>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A video made picture by picture, in memory, at a fixed rate of pictures per second; Finish()
// gives the whole file, to be written whole through the output layer.
class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;

  // Adds a picture (800 x 800) that lasts `ticks` ticks of 1/fps seconds each.
  virtual void Add(const QImage& picture, int ticks) = 0;
  virtual std::string Finish() = 0;
};

// The formats a video is made in, by the file's extension.
enum class VideoFormat { Gif, Mp4 };
std::optional<VideoFormat> VideoFormatOf(std::string_view path);

std::unique_ptr<VideoEncoder> MakeVideoEncoder(VideoFormat format, int fps);
