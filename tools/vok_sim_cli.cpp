/*
 * Turns the arguments into one command's run and its outcome into an exit status. Each command
 * registers its own subcommand and options, CLI11 parses into the command's fields, and the
 * command whose subcommand was parsed is run. Messages about arguments go to err, help to out.
 */
#include "tools/vok_sim_cli.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tools/argument_error.h"
#include "tools/command.h"

namespace {

std::string CommandList(const std::vector<std::unique_ptr<Command>>& commands) {
  std::string list;
  for (const auto& command : commands) list += (list.empty() ? "" : ", ") + command->Name();
  return list;
}

}  // namespace

int VokSimMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err, const Clock& clock,
               bool errIsTerminal) {
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(MakeRunCommand());
  commands.push_back(MakeBatchCommand());
  commands.push_back(MakeSweepCommand());

  CLI::App app{"vok-sim: the crossing simulator without its window", "vok-sim"};
  app.require_subcommand(1);
  for (const auto& command : commands) command->AddTo(app);

  // CLI11 would only say that a command is required; name the one that was not understood.
  const std::string known = CommandList(commands);
  if (argc < 2) {
    err << "vok-sim: no command given; the commands are " << known << " (see vok-sim --help)\n";
    return kUsageExitCode;
  }
  const std::string given = argv[1];
  const bool isKnown =
      std::any_of(commands.begin(), commands.end(), [&](const auto& c) { return c->Name() == given; });
  // Arguments that start with a dash, such as --help, are left to CLI11; any other first argument
  // must be a command's exact name.
  if (!given.starts_with('-') && !isKnown) {
    err << "vok-sim: unknown command '" << given << "'; the commands are " << known
        << " (see vok-sim --help)\n";
    return kUsageExitCode;
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CLI11 hands the request on to a parsed subcommand, so help after sweep lists the options of
    // sweep.
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    if (e.get_name() == "CallForHelp") {
      out << app.help();
      return 0;
    }
    err << "vok-sim: " << e.what() << " (see vok-sim " << given << " --help)\n";
    return kUsageExitCode;
  }

  const CommandContext context{out, err, clock, errIsTerminal};
  try {
    // Exactly one subcommand is required above, so one command matches here. Arguments that parse
    // but cannot be used surface as ArgumentError from Run.
    for (const auto& command : commands) {
      if (app.got_subcommand(command->Name())) return command->Run(context);
    }
  } catch (const ArgumentError& e) {
    err << "vok-sim: " << e.what() << "\n";
    return kUsageExitCode;
  }
  return 0;
}
