#include "tools/vok_sim_cli.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "sim/headless_run.h"
#include "sim/random_source.h"
#include "tools/argument_error.h"
#include "tools/argument_parsing.h"
#include "tools/run_picture.h"
#include "tools/run_report.h"

namespace {

// The run subcommand's arguments as typed; they are checked by our own strict parsers.
struct RunArguments {
  std::vector<std::string> mixes;
  std::optional<std::string> seed;
  std::optional<std::string> stopAtFrame;
  std::optional<std::string> pictureFrame;
  std::optional<std::string> png;
  bool json = false;
};

void AddRunCommand(CLI::App& app, RunArguments& args) {
  CLI::App* run = app.add_subcommand("run", "Set up and play one run without a window; print its figures");
  run->add_option("--seed", args.seed,
                  "Seed of the random source, 0 to 4294967295 (default: from the clock, as START does)");
  run->add_option("--mix", args.mixes,
                  "Mix of one approach as APPROACH=STRAIGHT/RIGHT/EXIT in percent, e.g. W=40/30/20; "
                  "may be repeated, approaches not named keep 40/30/20")
      ->take_last()
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  run->add_option("--stop-at-frame", args.stopAtFrame,
                  "Press STOP in this frame, 1 to 2000 (default: play all 2000 frames)");
  run->add_flag("--json", args.json, "Print the figures as one JSON object");
  run->add_option("--png", args.png,
                  "Play the run drawn, as the window shows it, and write the results picture to this file");
  run->add_option("--frame", args.pictureFrame,
                  "With --png: write the picture of this frame (1 to 2000) instead of the results");
}

// The frame whose picture --png asks for, checked against the other arguments.
std::optional<int> PictureFrame(const RunArguments& args, std::optional<int> stopAt) {
  if (!args.pictureFrame) return std::nullopt;
  if (!args.png) throw ArgumentError("--frame", "needs --png FILE to write the frame's picture to");
  const int frame = ParseFrame("--frame", *args.pictureFrame);
  if (stopAt && frame > *stopAt) {
    throw ArgumentError("--frame", "frame " + std::to_string(frame) + " is never shown: the run stops at frame " +
                                       std::to_string(*stopAt));
  }
  return frame;
}

int Run(const RunArguments& args, std::ostream& out, const Clock& clock) {
  const MixSet mixes = ParseMixSet(args.mixes);
  const std::uint32_t seed = args.seed ? ParseSeed(*args.seed) : SeedFromClock(clock);
  std::optional<int> stopAt;
  if (args.stopAtFrame) stopAt = ParseFrame("--stop-at-frame", *args.stopAtFrame);

  const std::optional<int> pictureFrame = PictureFrame(args, stopAt);

  // A picture needs the run drawn; its figures are the same as those of a run without one.
  std::unique_ptr<RunState> headless;
  DrawnRun drawn;
  if (args.png) {
    PictureFile file(*args.png);
    drawn = PlayDrawnRun(mixes, seed, stopAt, pictureFrame, clock);
    file.Write(drawn.png);
  } else {
    headless = PlaySeededRun(mixes, seed, clock, stopAt);
  }
  const RunState& state = args.png ? drawn.simulation->State : *headless;
  if (args.json) {
    out << RunReportJson(state, seed).dump() << "\n";
  } else {
    out << RunReportText(state, seed);
  }
  return 0;
}

}  // namespace

int VokSimMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               const Clock& clock) {
  CLI::App app{"vok-sim: the crossing simulator without its window", "vok-sim"};
  app.require_subcommand(1);
  RunArguments runArgs;
  AddRunCommand(app, runArgs);

  // CLI11 would only say that a command is required; name the one that was not understood.
  if (argc < 2) {
    err << "vok-sim: no command given; the command is 'run' (see vok-sim --help)\n";
    return kUsageExitCode;
  }
  const std::string command = argv[1];
  if (!command.starts_with('-') && command != "run") {
    err << "vok-sim: unknown command '" << command << "'; the command is 'run' (see vok-sim --help)\n";
    return kUsageExitCode;
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "vok-sim: " << e.what() << " (see vok-sim --help)\n";
    return kUsageExitCode;
  }

  try {
    if (app.got_subcommand("run")) return Run(runArgs, out, clock);
  } catch (const ArgumentError& e) {
    err << "vok-sim: " << e.what() << "\n";
    return kUsageExitCode;
  }
  return 0;
}
