/*
 * Assembles the parser from the commands in three steps that depend on their order: the commands
 * are made, the program's footer is set, and only then do the commands declare themselves, so that
 * they inherit it. A last pass restores the exit statuses for commands that set a footer of their
 * own.
 */
#include "cli/command_line.h"

#include <fmt/format.h>

#include <string>

#include "platform/version.h"

namespace {

std::vector<std::unique_ptr<Command>> AllCommands() {
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(MakeRunCommand());
  commands.push_back(MakeBatchCommand());
  commands.push_back(MakeSweepCommand());
  commands.push_back(MakePlanCommand());
  commands.push_back(MakeCompareCommand());
  commands.push_back(MakeDesignCommand());
  commands.push_back(MakeSummarizeCommand());
  return commands;
}

constexpr const char* kExitStatuses =
    "Exit status: 0 done; 1 a file, a picture or the standard output could not be made or written\n"
    "(for plan, also: the runs allowed were not enough); 2 an argument could not be used (nothing\n"
    "was written); 129, 130 or 143 interrupted by SIGHUP, SIGINT or SIGTERM; 141 the standard\n"
    "output's reader went away (SIGPIPE). Earlier files are left as they were: files are written\n"
    "whole or not at all.";

}  // namespace

std::unique_ptr<CommandLine> MakeCommandLine() {
  auto line = std::make_unique<CommandLine>();
  line->commands = AllCommands();
  // The study command is made from the list before it is itself appended. The list is a member of
  // the heap object, so its address stays the same when the pointer is returned.
  line->commands.push_back(MakeStudyCommand(line->commands));
  CLI::App& app = line->app;
  app.require_subcommand(1);
  app.set_version_flag("--version", fmt::format("vok-sim {}", kVersion), "Print the version and exit");
  app.footer(kExitStatuses);  // commands added from here on inherit it, unless they set their own
  for (const auto& command : line->commands) command->AddTo(app);
  // The filter makes the parser return the declared subcommands; without one it would return those
  // parsed. An inherited footer already contains the statuses and is left alone, while compare's
  // becomes its own text, a blank line and the statuses.
  for (CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    const std::string own = command->get_footer();
    if (own.find(kExitStatuses) == std::string::npos) command->footer(own + "\n\n" + kExitStatuses);
  }
  return line;
}
