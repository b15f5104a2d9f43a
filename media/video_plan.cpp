#include "media/video_plan.h"

#include <algorithm>
#include <cctype>

std::optional<VideoFormat> VideoFormatOf(std::string_view path) {
  const auto endsWith = [path](std::string_view extension) {
    if (path.size() < extension.size()) return false;
    const std::string_view end = path.substr(path.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(),
                      [](char a, char b) { return std::tolower(a) == b; });
  };
  if (endsWith(".gif")) return VideoFormat::Gif;
  if (endsWith(".mp4")) return VideoFormat::Mp4;
  return std::nullopt;
}
