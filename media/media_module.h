#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "media/video_plan.h"
#include "platform/clock.h"
#include "sim/movement_mix.h"
#include "study/batch.h"
#include "study/comparison.h"
#include "study/design_plot.h"
#include "study/histogram_counts.h"
#include "study/sweep.h"

// Every picture and video a front end makes, as the bytes of a whole file or as raw pixels,
// behind an interface free of Qt, FFmpeg and giflib. The command line and Python load the
// module that implements it only when a picture is asked for (media/media_loader.h), so that
// --help, a run's figures or `import vok_sim` load none of them.
//
// Nothing is thrown across the module's edge: a file that cannot be made comes back with the
// reason, for the front end to report as its own failure to write that file.

// One file made by the module: its bytes, or why it could not be made.
struct MadeFile {
  std::string bytes;
  std::string error;  // empty when made
  bool Made() const { return error.empty(); }
};

// What a drawn run should give: the picture of a frame or of its results, a video, or both.
struct DrawnRunRequest {
  MixSet mixes{};
  std::uint32_t seed = 0;
  std::optional<int> stopAtFrame;  // STOP pressed in this frame
  bool png = false;
  std::optional<int> pngFrame;  // the frame the picture shows; its results when none
  std::optional<VideoPlan> video;
};

struct DrawnRunFiles {
  MadeFile png, video;
};

// The pictures of a drawn run, each handed over as it is shown: 800 x 800 rows of red, green
// and blue bytes, lent for the call. `frames` are the frames wanted, rising, each once; with
// `results` the results picture follows, as frame 0. The taker hears every frame shown, with
// no pixels (null) for one not wanted, and returns false to stop the run there (an interrupted
// caller); what it took stays taken.
struct PicturesRequest {
  MixSet mixes{};
  std::uint32_t seed = 0;
  std::optional<int> stopAtFrame;
  std::vector<int> frames;
  bool results = false;
};
using PictureTaker = std::function<bool(int frame, const std::uint8_t* rgb)>;

class MediaModule {
 public:
  virtual ~MediaModule() = default;

  // Plays the run drawn, as the window plays it; `progress` hears each frame shown.
  virtual DrawnRunFiles DrawRun(const DrawnRunRequest& request, const Clock& clock,
                                const std::function<void(int frame)>& progress) = 0;

  // Plays the run drawn and hands its pictures to `take`; the error, or "" when all went well.
  virtual std::string DrawPictures(const PicturesRequest& request, const PictureTaker& take) = 0;

  virtual MadeFile BatchHistograms(const BatchTotals& totals, const HistogramCounts& counts,
                                   std::uint32_t firstSeed, const MixSet& mixes) = 0;
  virtual MadeFile Sweep(Approach approach, const std::vector<int>& shares,
                         const std::vector<SweepPoint>& points) = 0;
  virtual MadeFile Comparison(const ComparisonTotals& totals, double confidence,
                              const std::string& heading) = 0;
  // Several scenarios compared pair by pair.
  virtual MadeFile Comparisons(const ScenarioComparison& compared, double confidence,
                               const std::string& heading) = 0;
  virtual MadeFile Design(const DesignPlot& plot) = 0;
};

// The module's one entry point, looked up by this name once the module is loaded.
inline constexpr const char* kMediaModuleEntry = "VokSimMediaModule";
using MediaModuleEntry = MediaModule* (*)();

// The module in this process, for front ends that link the media library itself.
MediaModule& LinkedMediaModule();
