#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "request/given_value.h"
#include "request/parameter.h"

// How a run becomes a video, without anything that makes one: a front end checks a file's
// name and plans the video before any picture library is loaded.

// The formats a video is made in, by the file's extension.
enum class VideoFormat { Gif, Mp4 };
std::optional<VideoFormat> VideoFormatOf(std::string_view path);

// The pictures of frames 1, 1 + every, 1 + 2 every, ... as the window showed them, `fps` of
// them a second, then the results picture for `holdSeconds`.
struct VideoPlan {
  VideoFormat format = VideoFormat::Gif;
  int every = 10;
  int fps = 25;
  int holdSeconds = 3;
};

// The parameters of a video (every, fps, hold) and the video they ask for, in the format its
// file's `path` names (the parameter "video"); InputError for anything else.
const Parameters& VideoParameters();
VideoPlan ReadVideoRequest(const Arguments& arguments, const std::string& path);
