/*
 * Checks a video's file name and options and turns them into a plan, without making any video.
 * Unknown keys are refused first, then the extension picks the format, and each option is read
 * within its limits or takes its default. The limits and defaults also feed the parameter
 * descriptions, so the help and the checks agree.
 */
#include "media/video_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "request/value_reading.h"
#include "sim/frame_progress.h"
#include "study/input_error.h"
#include "study/quoted_text.h"

std::optional<VideoFormat> VideoFormatOf(std::string_view path) {
  const auto endsWith = [path](std::string_view extension) {
    // Without this check the subtraction below would wrap around for a path shorter than the
    // extension.
    if (path.size() < extension.size()) return false;
    const std::string_view end = path.substr(path.size() - extension.size());
    // The path's letters are lowered but not the extension's, so RUN.GIF matches and the
    // extensions passed in must be lower case.
    return std::equal(end.begin(), end.end(), extension.begin(),
                      [](char a, char b) { return std::tolower(a) == b; });
  };
  if (endsWith(".gif")) return VideoFormat::Gif;
  if (endsWith(".mp4")) return VideoFormat::Mp4;
  return std::nullopt;
}

namespace {

constexpr int kMostFps = 120, kMostHoldSeconds = 60;

int ReadOr(const Arguments& arguments, const char* key, int least, int most, int byDefault) {
  const GivenParameter given = ParameterOf(arguments, key);
  return given.Given() ? static_cast<int>(ReadWhole(given, least, most)) : byDefault;
}

}  // namespace

const Parameters& VideoParameters() {
  // Defaults come from a default-made VideoPlan, here and in ReadVideoRequest, so changing them in
  // the struct changes both.
  static const VideoPlan defaults;
  static const Parameters parameters{
      {"every", fmt::format("Take every K-th frame, 1, 1+K, 1+2K, ..., K from 1 to {}", kFrameCount),
       std::to_string(defaults.every)},
      {"fps", fmt::format("Pictures per second, 1 to {}", kMostFps), std::to_string(defaults.fps)},
      {"hold", fmt::format("Seconds the results picture is shown at the end, 0 to {}", kMostHoldSeconds),
       std::to_string(defaults.holdSeconds)}};
  return parameters;
}

VideoPlan ReadVideoRequest(const Arguments& arguments, const std::string& path) {
  RefuseUnknownKeys(arguments, VideoParameters(), "a video");
  const std::optional<VideoFormat> format = VideoFormatOf(path);
  if (!format)
    throw InputError("video", fmt::format("must be a file ending in .gif or .mp4, got {}", Quoted(path)));
  const VideoPlan defaults;
  VideoPlan plan;
  plan.format = *format;
  plan.every = ReadOr(arguments, "every", 1, kFrameCount, defaults.every);
  plan.fps = ReadOr(arguments, "fps", 1, kMostFps, defaults.fps);
  plan.holdSeconds = ReadOr(arguments, "hold", 0, kMostHoldSeconds, defaults.holdSeconds);
  return plan;
}
