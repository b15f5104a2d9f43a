// `vok-sim run --video`: a whole run drawn and made into a video, every 10th frame (200
// pictures) and the results held for 3 seconds at 25 pictures a second, in each format.
#include <benchmark/benchmark.h>

#include "media/run_picture.h"
#include "media/run_video.h"
#include "platform/manual_clock.h"

namespace {

void BM_RunVideo(benchmark::State& bench) {
  const VideoFormat format = bench.range(0) == 0 ? VideoFormat::Gif : VideoFormat::Mp4;
  std::size_t bytes = 0;
  for (auto _ : bench) {
    RunVideo video({format, 10, 25, 3});
    const DrawnRun run =
        PlayDrawnRun(DefaultMixSet(), 0, std::nullopt, ManualClock(),
                     [&video](int frame, const QImage& shown) { video.Watch(frame, shown); });
    bytes = video.Finish(run.results).size();
  }
  bench.SetLabel(format == VideoFormat::Gif ? "gif" : "mp4");
  bench.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RunVideo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
