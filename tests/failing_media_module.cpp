// A media module whose every encoder fails, loaded by vok-sim in place of the real one, to see
// that an encoder's own error ends in the documented status and leaves nothing behind.
#include "media/media_module.h"

namespace {

const MadeFile kFailed{"", "the encoder gave up (a test's module)"};

class FailingMediaModule final : public MediaModule {
 public:
  DrawnRunFiles DrawRun(const DrawnRunRequest&, const Clock&, const std::function<void(int)>&) override {
    return {kFailed, kFailed};
  }
  std::string DrawPictures(const PicturesRequest&, const PictureTaker&) override { return kFailed.error; }
  MadeFile BatchHistograms(const BatchTotals&, const HistogramCounts&, std::uint32_t,
                           const MixSet&) override {
    return kFailed;
  }
  MadeFile Sweep(Approach, const std::vector<int>&, const std::vector<SweepPoint>&) override {
    return kFailed;
  }
  MadeFile Comparison(const ComparisonTotals&, double, const std::string&) override { return kFailed; }
  MadeFile Comparisons(const ScenarioComparison&, double, const std::string&) override { return kFailed; }
  MadeFile Design(const DesignPlot&) override { return kFailed; }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) MediaModule* VokSimMediaModule() {
  static FailingMediaModule module;
  return &module;
}
