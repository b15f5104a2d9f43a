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
#include "request/parameter.h"
#include "study/quoted_text.h"

namespace {

std::string CommandList(const std::vector<std::unique_ptr<Command>>& commands) {
  std::vector<std::string> names;
  for (const auto& command : commands) names.push_back(command->Name());
  return fmt::format("{}", fmt::join(names, ", "));
}

// The options of every command, or of the command given only.
std::vector<CLI::Option*> OptionsOf(CLI::App& app, bool givenOnly) {
  std::vector<CLI::Option*> options;
  for (CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (givenOnly && !command->parsed()) continue;
    for (CLI::Option* option : command->get_options()) {
      if (option != command->get_help_ptr()) options.push_back(option);
    }
  }
  return options;
}

// An option taken once (a flag, a file) keeps every time it is given, for the check below;
// CLI11 would refuse a second time in words of its own, or let a flag's go unsaid.
void KeepEveryTime(CLI::App& app) {
  for (CLI::Option* option : OptionsOf(app, false)) {
    if (option->get_multi_option_policy() != CLI::MultiOptionPolicy::TakeAll)
      option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
}

// Refuses an option taken once and given twice, and a flag given a value ("--json=0", which
// CLI11 would read as false); `args` are the command's arguments, up to a "--".
void RefuseRepeatedOptionsAndFlagValues(CLI::App& app, const std::vector<std::string>& args) {
  for (CLI::Option* option : OptionsOf(app, true)) {
    if (option->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeLast && option->count() > 1)
      RefuseGivenTwice(option->get_name());
  }
  for (const std::string& arg : args) {
    if (arg == "--") return;
    const std::size_t equals = arg.find('=');
    if (!arg.starts_with("--") || equals == std::string::npos) continue;
    const std::string name = arg.substr(0, equals);
    for (const CLI::Option* option : OptionsOf(app, true)) {
      if (option->get_expected_max() == 0 && option->check_lname(name.substr(2)))
        throw ArgumentError(name, fmt::format("is a flag and takes no value; got {}", Quoted(arg)));
    }
  }
}

// CLI11 names the arguments it did not expect in reverse order, and as they are.
std::string NotExpected(const CLI::App& app) {
  const std::vector<std::string> extras = app.remaining(true);
  std::vector<std::string> shown;
  for (const std::string& extra : extras) shown.push_back(Quoted(extra));
  return fmt::format("{} not expected: {}", extras.size() == 1 ? "this argument was" : "these arguments were",
                     fmt::join(shown, " "));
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
    fmt::print(err, "vok-sim: unknown command {}; the commands are {} (see vok-sim --help)\n",
               Quoted(args.front()), CommandList(commands));
    return kUsageExitCode;
  }

  KeepEveryTime(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    fmt::print(out, "{}", app.help());
    return 0;
  } catch (const CLI::CallForVersion& version) {
    fmt::print(out, "{}\n", version.what());
    return 0;
  } catch (const CLI::ExtrasError&) {
    fmt::print(err, "vok-sim: {}{}\n", NotExpected(app), UsageHint(app, args));
    return kUsageExitCode;
  } catch (const CLI::ParseError& e) {  // its words may quote an argument: shown escaped
    fmt::print(err, "vok-sim: {}{}\n", ShownPath(e.what()), UsageHint(app, args));
    return kUsageExitCode;
  }

  const CommandContext context{out, err, clock, errIsTerminal};
  for (const auto& command : commands) {
    if (!app.got_subcommand(command->Name())) continue;
    try {
      RefuseRepeatedOptionsAndFlagValues(app, args);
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
