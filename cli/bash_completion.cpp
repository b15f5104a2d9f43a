#include "cli/bash_completion.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <vector>

#include "geometry/approach.h"
#include "study/design.h"
#include "study/figures.h"

namespace {

// What may follow an option, judged by the value name it declares in its help.
std::string ValueWords(const CLI::Option& option) {
  const std::string value = option.get_type_name();
  std::vector<std::string> words;
  if (value.starts_with("A=")) {  // a mix: its approach's letter first, the shares are typed
    for (const Approach a : kApproaches) words.push_back(fmt::format("{}=", ApproachLetter(a)));
    return fmt::format("compopt -o nospace; COMPREPLY=($(compgen -W '{}' -- \"$cur\"))",
                       fmt::join(words, " "));
  }
  if (value == "W|S|E|N") {
    for (const Approach a : kApproaches) words.push_back(std::string(1, ApproachLetter(a)));
    return fmt::format("COMPREPLY=($(compgen -W '{}' -- \"$cur\"))", fmt::join(words, " "));
  }
  if (value == "NAME") {
    for (const Figure& figure : Figures()) words.push_back(figure.name);
    return fmt::format("COMPREPLY=($(compgen -W '{}' -- \"$cur\"))", fmt::join(words, " "));
  }
  if (value == "SHARE=LEVELS") {  // a design's factor: its share's name first, the levels are typed
    for (const Approach a : kApproaches) {
      for (const EditedShare share : kEditedShares)
        words.push_back(fmt::format("{}.{}=", ApproachLetter(a), EditedShareName(share)));
    }
    return fmt::format("compopt -o nospace; COMPREPLY=($(compgen -W '{}' -- \"$cur\"))",
                       fmt::join(words, " "));
  }
  if (value == "FIGURE<=V") {  // a limit: its figure first, the relation and value are typed
    for (const Figure& figure : Figures()) words.push_back(figure.name);
    return fmt::format("compopt -o nospace; COMPREPLY=($(compgen -W '{}' -- \"$cur\"))",
                       fmt::join(words, " "));
  }
  if (value.starts_with("FILE")) return "compopt -o filenames; COMPREPLY=($(compgen -f -- \"$cur\"))";
  return "COMPREPLY=()";  // a number or a range: nothing to offer
}

std::vector<const CLI::Option*> NamedOptions(const CLI::App& command) {
  return command.get_options([](const CLI::Option* option) {
    return option->nonpositional() && !option->get_group().empty() && !option->get_lnames().empty();
  });
}

std::string CommandCase(const CLI::App& command) {
  std::vector<std::string> names;
  std::string values;
  for (const CLI::Option* option : NamedOptions(command)) {
    const std::string name = "--" + option->get_lnames().front();
    names.push_back(name);
    if (option->get_items_expected_max() != 0)  // a flag takes no value: the next word is free
      values += fmt::format("        {}) {}; return ;;\n", name, ValueWords(*option));
  }
  // Words that are no option: the command's files (summarize), or nothing.
  std::string arguments = "COMPREPLY=()";
  for (const CLI::Option* option :
       command.get_options([](const CLI::Option* o) { return o->get_positional(); }))
    arguments = ValueWords(*option);
  return fmt::format(
      "    {})\n"
      "      case $prev in\n"
      "{}"
      "      esac\n"
      "      if [[ $cur == -* ]]; then\n"
      "        COMPREPLY=($(compgen -W '{}' -- \"$cur\"))\n"
      "      else\n"
      "        {}\n"
      "      fi\n"
      "      ;;\n",
      command.get_name(), values, fmt::join(names, " "), arguments);
}

}  // namespace

std::string BashCompletion(const CLI::App& app) {
  std::vector<std::string> commands;
  std::string cases;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    commands.push_back(command->get_name());
    cases += CommandCase(*command);
  }
  std::vector<std::string> ownOptions;
  for (const CLI::Option* option : NamedOptions(app))
    ownOptions.push_back("--" + option->get_lnames().front());
  return fmt::format(
      "# bash completion for {0}, written from its own options by the build; do not edit.\n"
      "_vok_sim() {{\n"
      "  local cur=${{COMP_WORDS[COMP_CWORD]}} prev=${{COMP_WORDS[COMP_CWORD-1]}} command= i\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    case ${{COMP_WORDS[i]}} in\n"
      "      {1}) command=${{COMP_WORDS[i]}}; break ;;\n"
      "    esac\n"
      "  done\n"
      "  case $command in\n"
      "    '')\n"
      "      COMPREPLY=($(compgen -W '{2} {3}' -- \"$cur\"))\n"
      "      ;;\n"
      "{4}"
      "  esac\n"
      "}}\n"
      "complete -F _vok_sim {0}\n",
      app.get_name(), fmt::join(commands, "|"), fmt::join(commands, " "), fmt::join(ownOptions, " "), cases);
}
