#include "media/media_module.h"

#include <cstdlib>
#include <exception>
#include <mutex>

#include "media/batch_plot.h"
#include "media/compare_plot.h"
#include "media/design_plot.h"
#include "media/png_encoding.h"
#include "media/run_picture.h"
#include "media/run_video.h"
#include "media/sweep_plot.h"
#include "platform/qt/offscreen_application.h"

namespace {

// The one application drawing needs, made by the first picture and kept for the process:
// front ends may ask for pictures from several threads at once.
OffscreenApplication* theApplication = nullptr;

void KeepApplication() {
  static std::once_flag made;
  std::call_once(made, [] {
    theApplication = new OffscreenApplication();
    // Ended when the process ends, and before the Qt state made with it: what is registered
    // later runs earlier. Its threads gone, nothing of it is left running at the exit.
    std::atexit([] { delete theApplication; });
  });
}

// The file `make` gives, or what stopped it: an encoder's error, a picture that could not be
// saved, memory that ran out.
template <typename Make>
MadeFile Made(Make make) {
  KeepApplication();
  try {
    return {make(), ""};
  } catch (const std::exception& e) {
    return {"", e.what()};
  }
}

class QtMediaModule final : public MediaModule {
 public:
  DrawnRunFiles DrawRun(const DrawnRunRequest& request, const Clock& clock,
                        const std::function<void(int frame)>& progress) override {
    KeepApplication();
    DrawnRunFiles files;
    try {
      std::optional<RunVideo> video;
      if (request.video) video.emplace(*request.video);
      QImage frame;
      const DrawnRun drawn = PlayDrawnRun(request.mixes, request.seed, request.stopAtFrame, clock,
                                          [&](int shown, const QImage& picture) {
                                            if (shown == request.pngFrame) frame = picture.copy();
                                            if (video) video->Watch(shown, picture);
                                            if (progress) progress(shown);
                                          });
      if (request.png) files.png = Made([&] { return EncodePng(request.pngFrame ? frame : drawn.results); });
      if (video) files.video = Made([&] { return video->Finish(drawn.results); });
    } catch (const std::exception& e) {  // the video's encoder, taking a frame as the run played
      if (request.png) files.png.error = e.what();
      if (request.video) files.video.error = e.what();
    }
    return files;
  }

  std::string DrawPictures(const PicturesRequest& request, const PictureTaker& take) override {
    KeepApplication();
    try {
      DrawRunPictures(request, take);
      return "";
    } catch (const std::exception& e) {  // memory that ran out
      return e.what();
    }
  }

  MadeFile BatchHistograms(const BatchTotals& totals, const HistogramCounts& counts, std::uint32_t firstSeed,
                           const MixSet& mixes) override {
    return Made([&] { return PlotBatchHistograms(totals, counts, firstSeed, mixes); });
  }

  MadeFile Sweep(Approach approach, const std::vector<int>& shares,
                 const std::vector<SweepPoint>& points) override {
    return Made([&] { return PlotSweep(approach, shares, points); });
  }

  MadeFile Comparison(const ComparisonTotals& totals, double confidence,
                      const std::string& heading) override {
    return Made([&] { return PlotComparison(totals, confidence, heading); });
  }

  MadeFile Comparisons(const ScenarioComparison& compared, double confidence,
                       const std::string& heading) override {
    return Made([&] { return PlotScenariosComparison(compared, confidence, heading); });
  }

  MadeFile Design(const DesignPlot& plot) override {
    return Made([&] { return PlotDesign(plot); });
  }
};

}  // namespace

MediaModule& LinkedMediaModule() {
  static QtMediaModule module;
  return module;
}
