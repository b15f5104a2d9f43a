/*
 * Reads what a window is asked for before a run into a WindowRequest. Optional fields stay empty
 * when their parameter is not given, so the window can tell what was asked from what was left
 * alone. The pause is compared with the stop only after both have passed their own range.
 */
#include "request/window_request.h"

#include <fmt/format.h>

#include "platform/window_port.h"
#include "request/mixes_reading.h"
#include "request/value_reading.h"
#include "sim/frame_progress.h"
#include "sim/random_source.h"
#include "study/input_error.h"

namespace {

std::optional<int> ReadOptionalWhole(const Arguments& arguments, const char* key, int least, int most) {
  const GivenParameter given = ParameterOf(arguments, key);
  if (!given.Given()) return std::nullopt;
  return static_cast<int>(ReadWhole(given, least, most));
}

// Given at all, where values are text (a link's bare "start"); true or false otherwise.
bool ReadFlag(const GivenParameter& given) {
  if (!given.Given()) return false;
  // Giving the key is the whole answer here; its text is not read.
  if (given.syntax == Arguments::Syntax::Text) return true;
  if (given.value.kind != GivenValue::Kind::Flag) RefuseKind(given, "true or false");
  return given.value.flag;
}

}  // namespace

const Parameters& WindowParameters() {
  static const Parameters parameters{
      {"seed", fmt::format("Seed of the random source, 0 to {}", kLastSeed),
       "from the clock, as START takes it"},
      {"mixes", "The mix of each approach named, STRAIGHT/RIGHT/EXIT in whole percent", "the editors' own"},
      {"stop_at_frame", fmt::format("Press STOP in this frame, 1 to {}", kFrameCount),
       fmt::format("all {} frames played", kFrameCount)},
      {"pause_at_frame",
       fmt::format("Hold still in this frame, before STOP's, 1 to {}; START goes on", kFrameCount),
       "no pause"},
      {"speed",
       fmt::format("The speed bar: the least milliseconds a frame takes, {} (Max) to {} (Min)", kSpeedBarMax,
                   kSpeedBarMin),
       std::to_string(kSpeedBarStart)},
      {"start", "START at once", "no"}};
  return parameters;
}

WindowRequest ReadWindowRequest(const Arguments& arguments) {
  RefuseUnknownKeys(arguments, WindowParameters(), "the window");
  WindowRequest request;
  const GivenParameter seed = ParameterOf(arguments, "seed");
  // No seed is taken from the clock here, unlike in ReadRunSeed: an empty one leaves that to
  // START.
  if (seed.Given()) request.seed = static_cast<std::uint32_t>(ReadWhole(seed, 0, kLastSeed));
  const MixesReading mixes = ReadMixes(ParameterOf(arguments, "mixes"));
  // Only the approaches named are passed on, though `mixes.mixes` can be asked for others too; the
  // rest keep their editors' own mix.
  for (Approach a : mixes.named) request.mixes.emplace_back(a, mixes.mixes[a]);
  request.stopAtFrame = ReadOptionalWhole(arguments, "stop_at_frame", 1, kFrameCount);
  request.pauseAtFrame = ReadOptionalWhole(arguments, "pause_at_frame", 1, kFrameCount);
  // STOP in frame K ends the run in that frame's input step, before it could hold still there.
  if (request.pauseAtFrame && request.stopAtFrame && *request.pauseAtFrame >= *request.stopAtFrame) {
    throw InputError("pause_at_frame",
                     fmt::format("must be before {}, frame {}, where the run ends, got {}",
                                 MentionOf("stop_at_frame"), *request.stopAtFrame, *request.pauseAtFrame));
  }
  // The bounds are in the right order: kSpeedBarMax is the fastest setting and so the fewest
  // milliseconds, kSpeedBarMin the most.
  request.speed = ReadOptionalWhole(arguments, "speed", kSpeedBarMax, kSpeedBarMin);
  request.start = ReadFlag(ParameterOf(arguments, "start"));
  return request;
}
