#pragma once

#include <string>
#include <vector>

// Declared only: the parser's header goes where options are declared or parsed.
namespace CLI {
class App;
}  // namespace CLI

// What to tell a user whose arguments the parser refused, after its own message: where an
// option it did not expect belongs (which commands have it, or that it must follow the
// command), and which help to read. `args` are the arguments after the program's name.
std::string UsageHint(const CLI::App& app, const std::vector<std::string>& args);

// The command of `app` called `name`, if there is one.
const CLI::App* FindCommand(const CLI::App& app, const std::string& name);
