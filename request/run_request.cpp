/*
 * Builds one parameter table for each thing that can be asked of a run, and reads arguments into a
 * RunRequest. ReadRunRequest checks the keys against the table of what is asked before it reads
 * them. The steps after that can look up every key without asking which case they are in, since
 * one that does not belong has been refused by then.
 */
#include "request/run_request.h"

#include <fmt/format.h>

#include "request/mixes_reading.h"
#include "request/seeds_and_threads.h"
#include "request/value_reading.h"
#include "sim/frame_progress.h"
#include "sim/random_source.h"
#include "study/input_error.h"

namespace {

Parameters MakeParameters(RunAsked asked) {
  Parameters parameters{{"seed", fmt::format("Seed of the random source, 0 to {}", kLastSeed),
                         "from the clock, as START takes it"},
                        MixesParameter()};
  if (asked != RunAsked::Frames)
    parameters.push_back({"stop_at_frame", fmt::format("Press STOP in this frame, 1 to {}", kFrameCount),
                          fmt::format("all {} frames played", kFrameCount)});
  if (asked == RunAsked::Picture)
    parameters.push_back(
        {"frame", fmt::format("The picture of this frame, 1 to {}, as the window showed it", kFrameCount),
         "the results picture"});
  // The empty default marks the list as one that must be given.
  if (asked == RunAsked::Frames)
    parameters.push_back(
        {"frames", fmt::format("The frames whose pictures are wanted, each 1 to {}", kFrameCount), ""});
  return parameters;
}

int ReadFrame(const GivenParameter& given) { return static_cast<int>(ReadWhole(given, 1, kFrameCount)); }

}  // namespace

const Parameters& RunParameters(RunAsked asked) {
  // All three tables are built on the first call, whichever is asked for, and live until the
  // program ends, so callers may keep the reference.
  static const Parameters figures = MakeParameters(RunAsked::Figures),
                          picture = MakeParameters(RunAsked::Picture),
                          frames = MakeParameters(RunAsked::Frames);
  return asked == RunAsked::Figures ? figures : asked == RunAsked::Picture ? picture : frames;
}

RunRequest ReadRunRequest(const Arguments& arguments, RunAsked asked, const Clock& clock) {
  RefuseUnknownKeys(arguments, RunParameters(asked), "a run");
  RequireGiven(arguments, RunParameters(asked));
  RunRequest request;
  request.mixes = ReadMixes(ParameterOf(arguments, "mixes")).mixes;
  if (const GivenParameter stop = ParameterOf(arguments, "stop_at_frame"); stop.Given())
    request.stopAtFrame = ReadFrame(stop);
  if (const GivenParameter frame = ParameterOf(arguments, "frame"); frame.Given()) {
    request.frames = {ReadFrame(frame)};
    // The frame STOP is pressed in can still be pictured: with a stop at 50, frame 50 passes and
    // 51 is refused.
    if (request.stopAtFrame && request.frames.front() > *request.stopAtFrame) {
      throw InputError("frame",
                       fmt::format("frame {} is never shown: the run stops at frame {} ({})",
                                   request.frames.front(), *request.stopAtFrame, MentionOf("stop_at_frame")));
    }
  }
  // One bare number is not taken as a list of one here. Order and repeats are kept, and a bad item
  // is reported under the key "frames".
  if (const GivenParameter frames = ParameterOf(arguments, "frames"); frames.Given()) {
    if (frames.value.kind != GivenValue::Kind::List) RefuseKind(frames, "a list of frames");
    for (const GivenValue& frame : frames.value.items)
      request.frames.push_back(ReadFrame(frames.Item(frame, "frames")));
  }
  // The seed last: one from the clock is taken once every other argument is known to be good.
  request.seed = ReadRunSeed(ParameterOf(arguments, "seed"), clock);
  return request;
}
