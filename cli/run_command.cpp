// vok-sim run: one run, set up and played without a window, and its figures.
#include <fmt/ostream.h>

#include <optional>
#include <string>

#include "cli/argument_error.h"
#include "cli/command.h"
#include "cli/output_file.h"
#include "media/video_plan.h"
#include "sim/frame_progress.h"
#include "sim/headless_run.h"
#include "study/run_report.h"

namespace {

class RunCommand final : public Command {
 public:
  std::string Name() const override { return "run"; }

  void AddTo(CLI::App& app) override {
    CLI::App* run = app.add_subcommand("run", "Set up and play one run without a window; print its figures");
    run->footer(
        "The figures: vehicles are counted over the run window's first 99 slots, spaces over all 100.\n"
        "A capacity is 36 vehicles per hour for every slot that is not a space. An outgoing lane's\n"
        "access spaces are its 100 slots less its own straight vehicles and the right-turners merging\n"
        "into it: negative where those are more than 100, a deficit.");
    common_.AddTo(*run, "Seed of the random source (default: from the clock, as START does)");
    stopAtOption_ =
        AddWholeNumberOption(*run, "--stop-at-frame", stopAtFrame_,
                             "Press STOP in this frame (default: play all 2000 frames)", 1, kFrameCount);
    run->add_flag("--json", json_, "Print the figures as one JSON object");
    CLI::Option* png = png_.AddTo(
        *run, "--png",
        "Play the run drawn, as the window shows it, and write the results picture to this file", ".png");
    frameOption_ = AddWholeNumberOption(*run, "--frame", pictureFrame_,
                                        "With --png: write the picture of this frame instead of the results",
                                        1, kFrameCount)
                       ->needs(png);
    CLI::Option* video =
        video_.AddTo(*run, "--video",
                     "Play the run drawn and write it as a video to this file: .gif (lossless) "
                     "or .mp4 (H.264), after its extension");
    AddWholeNumberOption(*run, "--every", videoPlan_.every,
                         "With --video: take every K-th frame, 1, 1+K, 1+2K, ... (default 10)", 1,
                         kFrameCount)
        ->needs(video);
    AddWholeNumberOption(*run, "--fps", videoPlan_.fps, "With --video: pictures per second (default 25)", 1,
                         120)
        ->needs(video);
    AddWholeNumberOption(*run, "--hold", videoPlan_.holdSeconds,
                         "With --video: seconds the results picture is shown at the end (default 3)", 0, 60)
        ->needs(video);
  }

  int Run(const CommandContext& context) override {
    const MixSet mixes = common_.Mixes();
    const std::uint32_t seed = common_.Seed(context.clock);
    const std::optional<int> stopAt = Given(stopAtOption_, stopAtFrame_);
    const std::optional<int> pictureFrame = PictureFrame(stopAt);

    std::optional<VideoPlan> video;
    if (video_.Given()) video = VideoPlanOf(video_.Path());
    MediaModule* media = png_.Given() ? png_.Media() : video_.Media();

    OutputFiles outputs(context.out);
    OutputFile* png = png_.In(outputs);
    OutputFile* videoFile = video_.In(outputs);
    outputs.Open();

    // Pictures need the run drawn; its figures are the same as those of a run without one.
    if (media) {
      const DrawnRunRequest request{mixes, seed, stopAt, png != nullptr, pictureFrame, video};
      const DrawnRunFiles files = WithProgressBar(
          context, stopAt.value_or(kFrameCount),
          [&](const auto& progress) { return media->DrawRun(request, context.clock, progress); }, "frames");
      if (videoFile) WriteMade(*videoFile, files.video);
      if (png) WriteMade(*png, files.png);
      outputs.Commit();
    }
    const std::unique_ptr<RunState> state = PlaySeededRun(mixes, seed, context.clock, stopAt);
    if (json_) {
      fmt::print(context.out, "{}\n", RunReportJson(*state, seed));
    } else {
      fmt::print(context.out, "{}", RunReportText(*state, seed));
    }
    return 0;
  }

 private:
  static std::optional<int> Given(const CLI::Option* option, int value) {
    return option->count() > 0 ? std::optional<int>(value) : std::nullopt;
  }

  // The video --video asks for, by its file's extension.
  VideoPlan VideoPlanOf(const std::string& path) const {
    const std::optional<VideoFormat> format = VideoFormatOf(path);
    if (!format)
      throw ArgumentError("--video", fmt::format("expected a file ending in .gif or .mp4, got '{}'", path));
    VideoPlan plan = videoPlan_;
    plan.format = *format;
    return plan;
  }

  // The frame whose picture --png asks for, checked against the stop frame.
  std::optional<int> PictureFrame(std::optional<int> stopAt) const {
    const std::optional<int> frame = Given(frameOption_, pictureFrame_);
    if (frame && stopAt && *frame > *stopAt) {
      throw ArgumentError("--frame",
                          fmt::format("frame {} is never shown: the run stops at frame {}", *frame, *stopAt));
    }
    return frame;
  }

  MixAndSeedOptions common_;
  int stopAtFrame_ = kFrameCount, pictureFrame_ = 1;
  CLI::Option* stopAtOption_ = nullptr;
  CLI::Option* frameOption_ = nullptr;
  VideoPlan videoPlan_;
  FileOption png_, video_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeRunCommand() { return std::make_unique<RunCommand>(); }
