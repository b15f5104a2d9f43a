// vok-sim run: one run, set up and played without a window, and its figures.
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/output_file.h"
#include "media/video_plan.h"
#include "request/run_request.h"
#include "sim/frame_progress.h"
#include "sim/headless_run.h"
#include "study/run_report.h"

namespace {

// With a picture or video asked for, the run is played twice: first drawn by the media module,
// which makes the files, then without a window for the figures. Neither file is put in place until
// the report has been printed.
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
    options_.AddTo(*run, RunParameters(RunAsked::Picture));
    run->add_flag("--json", json_, "Print the figures as one JSON object");
    CLI::Option* png = png_.AddTo(
        *run, "--png",
        "Play the run drawn, as the window shows it, and write the results picture to this file", ".png");
    // Option() finds only what AddTo has declared and returns null for any other key, so this must
    // follow options_.AddTo and "frame" must be in that table. CLI11 then refuses the frame option
    // without --png.
    options_.Option("frame")->needs(png);
    CLI::Option* video =
        video_.AddTo(*run, "--video",
                     "Play the run drawn and write it as a video to this file: .gif (lossless) "
                     "or .mp4 (H.264), after its extension");
    videoOptions_.AddTo(*run, VideoParameters());
    for (const Parameter& parameter : VideoParameters()) videoOptions_.Option(parameter.key)->needs(video);
  }

  int Run(const CommandContext& context) override {
    const RunRequest request = ReadRunRequest(options_.Given(), RunAsked::Picture, context.clock);
    std::optional<VideoPlan> video;
    if (video_.Given()) video = ReadVideoRequest(videoOptions_.Given(), video_.Path());
    // One module makes both files, so --png's option supplies it when both are given. Fetched
    // before Open, so that a module that cannot be loaded stops the command before any temporary
    // file is made.
    MediaModule* media = png_.Given() ? png_.Media() : video_.Media();

    OutputFiles outputs(context.out);
    OutputFile* png = png_.In(outputs);
    OutputFile* videoFile = video_.In(outputs);
    outputs.Open();

    // Pictures need the run drawn; its figures are the same as those of a run without one.
    if (media) {
      // Only the first frame asked for is pictured; with none given, the choice is left to the
      // module as an empty optional.
      const std::optional<int> pictureFrame =
          request.frames.empty() ? std::nullopt : std::optional(request.frames.front());
      const DrawnRunRequest drawn{request.mixes,  request.seed, request.stopAtFrame,
                                  png != nullptr, pictureFrame, video};
      // The bar's total is the frame the run stops at, or kFrameCount for a whole run: stopping at
      // frame 500 gives a total of 500.
      const DrawnRunFiles files = WithProgressBar(
          context, request.stopAtFrame.value_or(kFrameCount),
          [&](const auto& progress) { return media->DrawRun(drawn, context.clock, progress); }, "frames");
      if (videoFile) WriteMade(*videoFile, files.video);
      if (png) WriteMade(*png, files.png);
    }
    // Takes the same mixes, seed, clock and stopping frame as the drawn play; a difference in any
    // of them could make the printed figures describe another run than the picture shows.
    const std::unique_ptr<RunState> state =
        PlaySeededRun(request.mixes, request.seed, context.clock, request.stopAtFrame);
    outputs.Commit(json_ ? RunReportJson(*state, request.seed) + "\n" : RunReportText(*state, request.seed));
    return 0;
  }

 private:
  // Kept as two sets because each goes to its own reader: the run's to ReadRunRequest, the video's
  // to ReadVideoRequest, and only when --video is given.
  RequestOptions options_, videoOptions_;
  FileOption png_, video_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeRunCommand() { return std::make_unique<RunCommand>(); }
