/*
 * Builds the hint that follows the parser's complaint: it finds the command among the arguments,
 * looks for the first option that some command has but that stands in the wrong place, and adds
 * which help to read. It works on the raw arguments, since parsing has failed by then, and asks
 * the app only which commands and options are declared.
 */
#include "cli/usage_hint.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <optional>

namespace {

std::optional<std::string> CommandIn(const CLI::App& app, const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (FindCommand(app, arg)) return arg;
  }
  return std::nullopt;
}

// The long option an argument names, without any "=value".
std::optional<std::string> OptionName(const std::string& arg) {
  if (!arg.starts_with("--") || arg.size() == 2) return std::nullopt;
  return arg.substr(0, arg.find('='));
}

std::vector<std::string> CommandsWithOption(const CLI::App& app, const std::string& option) {
  std::vector<std::string> names;
  // The filter accepts everything because get_subcommands() without one gives only the commands
  // that were parsed.
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (command->get_option_no_throw(option)) names.push_back(command->get_name());
  }
  return names;
}

// Where the first misplaced option of `args` belongs, if one is.
std::string WhereOptionBelongs(const CLI::App& app, const std::vector<std::string>& args,
                               const std::optional<std::string>& command) {
  bool beforeCommand = true;
  for (const std::string& arg : args) {
    if (command && arg == *command) beforeCommand = false;
    const std::optional<std::string> option = OptionName(arg);
    if (!option) continue;
    const CLI::App* given = command ? FindCommand(app, *command) : nullptr;
    const std::vector<std::string> owners = CommandsWithOption(app, *option);
    // No command has this option, so there is no place to point to; a later one may still be
    // misplaced.
    if (owners.empty()) continue;
    const bool givenHasIt = std::find(owners.begin(), owners.end(), command.value_or("")) != owners.end();
    // "--json sweep" ends here: sweep has --json, but the option came first.
    if (given && givenHasIt && beforeCommand)
      return fmt::format("; {} goes after the command: vok-sim {} {} ...", *option, *command, *option);
    // "summarize --plot p.png" ends here, as summarize has no --plot; the commands that do are
    // listed.
    if (!givenHasIt) return fmt::format("; {} is an option of {}", *option, fmt::join(owners, ", "));
  }
  return "";
}

}  // namespace

const CLI::App* FindCommand(const CLI::App& app, const std::string& name) {
  const std::vector<const CLI::App*> found =
      app.get_subcommands([&name](const CLI::App* command) { return command->get_name() == name; });
  return found.empty() ? nullptr : found.front();
}

std::string UsageHint(const CLI::App& app, const std::vector<std::string>& args) {
  const std::optional<std::string> command = CommandIn(app, args);
  const std::string help = command ? fmt::format("vok-sim {} --help", *command) : "vok-sim --help";
  return fmt::format("{} (see {})", WhereOptionBelongs(app, args, command), help);
}
