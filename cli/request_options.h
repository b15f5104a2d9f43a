#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "request/given_value.h"
#include "request/parameter.h"

// The options of one request, declared from the library's table of its parameters, each taken
// as the text given, for the library to read and check: the command line checks no value
// itself. Mixes and figures may be repeated; a summary's paths are the command's arguments.
class RequestOptions {
 public:
  void AddTo(CLI::App& command, const Parameters& parameters);

  // What was given, as the library reads it: text, by the parameters' keys.
  Arguments Given() const;
  // The option of the parameter `key`, for conditions between options.
  CLI::Option* Option(std::string_view key) const;

 private:
  struct Declared {
    std::string key;
    bool repeated = false;
    std::vector<std::string> values;  // every time it was given
    CLI::Option* option = nullptr;
  };
  std::vector<std::unique_ptr<Declared>> declared_;  // kept in place: CLI11 writes into them
};

// How the command line spells a parameter: "--stop-at-frame" for stop_at_frame, "--mix" for
// mixes, "--mix W" for W's mix, nothing for the files of a summary; an option's own name, such
// as "--csv", as it is.
std::string OptionSpelling(std::string_view key);
