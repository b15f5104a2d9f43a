// vok-sim run: one run, set up and played without a window, and its figures.
#include <optional>
#include <ostream>
#include <string>

#include "sim/headless_run.h"
#include "tools/argument_error.h"
#include "tools/argument_parsing.h"
#include "tools/command.h"
#include "tools/output_file.h"
#include "tools/run_picture.h"
#include "tools/run_report.h"

namespace {

// Plays one run, either drawn or headless, and prints the same report from the resulting state.
// The frame and file options stay optional text until Run, so that "not given" differs from every
// given value.
class RunCommand final : public Command {
 public:
  std::string Name() const override { return "run"; }

  void AddTo(CLI::App& app) override {
    CLI::App* run = app.add_subcommand("run", "Set up and play one run without a window; print its figures");
    common_.AddTo(*run,
                  "Seed of the random source, 0 to 4294967295 (default: from the clock, as START does)");
    run->add_option("--stop-at-frame", stopAtFrame_,
                    "Press STOP in this frame, 1 to 2000 (default: play all 2000 frames)");
    run->add_flag("--json", json_, "Print the figures as one JSON object");
    run->add_option("--png", png_,
                    "Play the run drawn, as the window shows it, and write the results picture to this file");
    run->add_option("--frame", pictureFrame_,
                    "With --png: write the picture of this frame (1 to 2000) instead of the results");
  }

  int Run(const CommandContext& context) override {
    const MixSet mixes = common_.Mixes();
    // Read once and passed on: with a seed from the clock, a second call could give another one,
    // and the report would name a seed that was not played.
    const std::uint32_t seed = common_.Seed(context.clock);
    std::optional<int> stopAt;
    if (stopAtFrame_) stopAt = ParseFrame("--stop-at-frame", *stopAtFrame_);
    // Wrong combinations of arguments throw here, before a file is opened or a run is played.
    const std::optional<int> pictureFrame = PictureFrame(stopAt);

    // A picture needs the run drawn; its figures are the same as those of a run without one.
    std::unique_ptr<RunState> headless;
    // Declared outside the branch because the state used for the report lives inside it.
    DrawnRun drawn;
    if (png_) {
      // Opened before the run, so a path that cannot be written fails at once and not after the
      // playing.
      OutputFile file("--png", *png_);
      drawn = PlayDrawnRun(mixes, seed, stopAt, pictureFrame, context.clock);
      file.Write(drawn.png);
    } else {
      headless = PlaySeededRun(mixes, seed, context.clock, stopAt);
    }
    // Refers into whichever of the two owners was filled above; the other one is empty and must
    // not be dereferenced.
    const RunState& state = png_ ? drawn.simulation->State : *headless;
    if (json_) {
      context.out << RunReportJson(state, seed).dump() << "\n";
    } else {
      context.out << RunReportText(state, seed);
    }
    return 0;
  }

 private:
  // The frame whose picture --png asks for, checked against the other arguments.
  std::optional<int> PictureFrame(std::optional<int> stopAt) const {
    if (!pictureFrame_) return std::nullopt;
    if (!png_) throw ArgumentError("--frame", "needs --png FILE to write the frame's picture to");
    const int frame = ParseFrame("--frame", *pictureFrame_);
    // The stop frame itself may still be pictured: with a stop at 500, frame 500 is accepted and
    // 501 is refused.
    if (stopAt && frame > *stopAt) {
      throw ArgumentError("--frame", "frame " + std::to_string(frame) +
                                         " is never shown: the run stops at frame " +
                                         std::to_string(*stopAt));
    }
    return frame;
  }

  MixAndSeedOptions common_;
  std::optional<std::string> stopAtFrame_, pictureFrame_, png_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeRunCommand() { return std::make_unique<RunCommand>(); }
