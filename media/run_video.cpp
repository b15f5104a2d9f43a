/*
 * Passes every K-th frame, counted from 1, to an encoder, then the results picture: with `every`
 * 10, frames 1, 11, 21.
 */
#include "media/run_video.h"

RunVideo::RunVideo(const VideoPlan& plan) : plan_(plan), encoder_(MakeVideoEncoder(plan.format, plan.fps)) {}

void RunVideo::Watch(int frame, const QImage& shown) {
  if ((frame - 1) % plan_.every == 0) encoder_->Add(shown, 1);
}

std::string RunVideo::Finish(const QImage& results) {
  // Holding 3 seconds at 25 pictures per second makes 75 ticks.
  if (plan_.holdSeconds > 0) encoder_->Add(results, plan_.holdSeconds * plan_.fps);
  return encoder_->Finish();
}
