#include "cli/vok_sim_cli.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/argument_error.h"
#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/output_file.h"
#include "cli/request_options.h"
#include "cli/usage_hint.h"
#include "media/media_loader.h"

namespace {

std::string CommandList(const std::vector<std::unique_ptr<Command>>& commands) {
  std::vector<std::string> names;
  for (const auto& command : commands) names.push_back(command->Name());
  return fmt::format("{}", fmt::join(names, ", "));
}

}  // namespace

int VokSimMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err, const Clock& clock,
               bool errIsTerminal) {
  const std::unique_ptr<CommandLine> line = MakeCommandLine();
  const std::vector<std::unique_ptr<Command>>& commands = line->commands;
  CLI::App& app = line->app;
  const std::vector<std::string> args(argv + 1, argv + argc);

  // CLI11 would only say that a command is required; say which there are.
  if (args.empty()) {
    fmt::print(err, "vok-sim: no command given; the commands are {} (see vok-sim --help)\n",
               CommandList(commands));
    return kUsageExitCode;
  }
  if (!args.front().starts_with('-') && !FindCommand(app, args.front())) {
    fmt::print(err, "vok-sim: unknown command '{}'; the commands are {} (see vok-sim --help)\n", args.front(),
               CommandList(commands));
    return kUsageExitCode;
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    fmt::print(out, "{}", app.help());
    return 0;
  } catch (const CLI::CallForVersion& version) {
    fmt::print(out, "{}\n", version.what());
    return 0;
  } catch (const CLI::ParseError& e) {
    fmt::print(err, "vok-sim: {}{}\n", e.what(), UsageHint(app, args));
    return kUsageExitCode;
  }

  const CommandContext context{out, err, clock, errIsTerminal};
  for (const auto& command : commands) {
    if (!app.got_subcommand(command->Name())) continue;
    try {
      return command->Run(context);
    } catch (const InputError& e) {    // an argument the library refused, or a file it reads
      if (e.Parameter() == "paths") {  // the message names the file
        fmt::print(err, "vok-sim: {}\n", e.Worded(OptionSpelling));
      } else {
        fmt::print(err, "vok-sim: {} (see vok-sim {} --help)\n", e.Worded(OptionSpelling), command->Name());
      }
      return kUsageExitCode;
    } catch (const std::exception& e) {
      // A file that could not be made or written, a picture module that cannot be loaded, or
      // memory that ran out: said on one line, never an abort.
      fmt::print(err, "vok-sim: {}\n", e.what());
      return kWriteFailedExitCode;
    }
  }
  return kUsageExitCode;  // require_subcommand(1) lets no other case through
}
