// A whole run at speed 0, twice: drawn into the raster surface with the copy into the window
// and the input step doing nothing, so the figure is the drawing's own; and played by START
// in the real window (offscreen), with its copies and its event processing. Their ratio is
// what the window costs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <memory>

#include "app/main_window.h"
#include "control/simulation.h"
#include "platform/manual_clock.h"
#include "platform/qt/raster_surface.h"

namespace {

class SilentWindow final : public WindowPort {
 public:
  std::unique_ptr<DrawingSurface> MakeFreshSurface() override { return std::make_unique<RasterSurface>(); }
  void BlitSurface(const DrawingSurface&) override {}
  void FocusStartButton() override {}
  void FocusStopButton() override {}
  int SpeedBarPosition() const override { return 0; }
  void ProcessPendingInput() override {}
  void Beep() override {}
};

void BM_DrawnRun(benchmark::State& bench) {
  const ManualClock clock;
  SilentWindow window;
  auto simulation = std::make_unique<Simulation>();
  ShowEmptyScene(*simulation, window);
  for (auto _ : bench) {
    PlayRun(*simulation, DefaultMixSet(), window, clock);
    benchmark::DoNotOptimize(simulation->State.FrameNumber);
  }
  bench.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(bench.iterations()) * 2000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawnRun)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_WindowRun(benchmark::State& bench) {
  const ManualClock clock;
  auto simulation = std::make_unique<Simulation>();
  TForm1 form(*simulation, clock, [] {});
  form.show();
  form.ScrollBar1->setValue(0);
  QApplication::processEvents();
  for (auto _ : bench) {
    form.StartClick();
    benchmark::DoNotOptimize(simulation->State.FrameNumber);
  }
  bench.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(bench.iterations()) * 2000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowRun)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // for the progress text's font and the window
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
