// vok-sim study: plays the study a study file holds, with the outputs of the command line.
#include <fmt/format.h>
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "cli/argument_error.h"
#include "cli/command.h"
#include "request/seeds_and_threads.h"
#include "request/study_file.h"
#include "study/input_error.h"
#include "study/quoted_text.h"

namespace {

constexpr const char* kStandardInput = "-";

// The keys of a file are spelled as the file has them.
std::string AsInFile(std::string_view key) { return std::string(key); }

// Reads in blocks and checks the size after each one, so input without an end, as the standard
// input may be, is refused once it passes kLargestStudyFile instead of filling memory.
std::string ReadAll(const std::string& path) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != kStandardInput) {
    file.open(path, std::ios::binary);
    if (!file) throw InputError::OfFile(path, fmt::format("cannot be read: {}", std::strerror(errno)));
    in = &file;
  }
  std::string text;
  char block[4096];
  // The last block is usually short: read() then fails, but gcount() still counts the bytes it
  // got. A file of 5000 bytes gives 4096, then 904, then 0, which ends the loop.
  while (in->read(block, sizeof block) || in->gcount() > 0) {
    text.append(block, static_cast<std::size_t>(in->gcount()));
    if (text.size() > kLargestStudyFile) throw InputError::OfFile(path, StudyFileTooLarge());
  }
  // Reaching the end sets the fail bit too, so bad() is what tells a read error from a normal end.
  if (in->bad()) throw InputError::OfFile(path, fmt::format("cannot be read: {}", std::strerror(errno)));
  return text;
}

// Plays a study by handing it to the command of the same name: Run reads the file, PlayerOf finds
// that command, and its Play gets the file's arguments with this command's own output options.
class StudyCommand final : public Command {
 public:
  // The list is kept by reference, not copied, so it has to outlive this command.
  explicit StudyCommand(const std::vector<std::unique_ptr<Command>>& commands) : commands_(commands) {}

  std::string Name() const override { return "study"; }

  void AddTo(CLI::App& app) override {
    CLI::App* study = app.add_subcommand(
        "study",
        "Play the study a study file holds (one JSON object, as --save-study writes it), with these outputs");
    study->add_option("file", path_, "The study file, or - for the standard input")
        ->required()
        ->type_name("FILE");
    threads_ = study->add_option("--threads", threads_text_, ThreadsParameter().meaning)->type_name("N");
    csv_.AddTo(*study, "--csv", "Also write the study's CSV to this file, as its own command's --csv does");
    plot_.AddTo(*study, "--plot",
                "Also draw the study's plot to this file (PNG), as its own command's --plot does", ".png");
    study->add_flag("--json", json_, "Print the study's result as one JSON object");
    AddSaveStudy(*study, save_);
    study->footer(
        fmt::format("A study file: {{\"{}\": {}, \"{}\": NAME, ...}}, NAME one of the study commands, and "
                    "its parameters\n"
                    "by their keys, as the page and Python name them (\"half_width\", \"mixes\": {{\"W\": "
                    "\"60/20/13\"}}).\n"
                    "It holds no output: the files a study writes are the options of whoever plays it.",
                    kStudyFormatKey, kStudyFormat, kStudyNameKey));
  }

  int Run(const CommandContext& context) override {
    const std::string text = ReadAll(path_);
    StudyFile study;
    try {
      study = ReadStudyJson(text);
    } catch (const ArgumentError&) {
      // Passed on as it is; caught ahead of InputError so that InFile does not reword it as a
      // problem of the file.
      throw;
    } catch (const InputError& e) {
      throw InFile(e);
    }
    Command& player = PlayerOf(*study.kind);
    for (const FileOption* option : {&csv_, &plot_}) {
      const std::string name = option == &csv_ ? "--csv" : "--plot";
      // Checked before Play, so an output the study cannot write is refused before its runs start.
      if (option->Given() && !player.Writes(name))
        throw ArgumentError(
            name, fmt::format("the study file holds a {} study, which writes no such file", player.Name()));
    }
    // count() tells whether --threads was given at all. Its number replaces the file's: with 8 in
    // the file and --threads 2, the old entry is left out of the copy and 2 is set, so the key
    // occurs once. It is set as a whole number, whichever syntax the file's arguments have.
    if (threads_->count() > 0) {
      const GivenValue given = GivenValue::OfText(threads_text_);
      const int threads = ReadThreads({"threads", given, Arguments::Syntax::Text});
      Arguments replaced{study.arguments.syntax, {}};
      for (auto& [key, value] : study.arguments.values) {
        if (key != "threads") replaced.Set(key, value);
      }
      study.arguments = replaced.Set("threads", GivenValue::OfWhole(threads));
    }
    try {
      return player.Play(context, study.arguments, {&csv_, &plot_, &save_, json_});
    } catch (const ArgumentError&) {
      throw;
    } catch (const InputError& e) {
      throw InFile(e);
    }
  }

 private:
  // A problem with what the file holds, said of the file, with the key as the file spells it.
  InputError InFile(const InputError& e) const {
    const std::string problem =
        e.Parameter() == kStudyFileKey ? e.ProblemWorded(AsInFile) : e.Worded(AsInFile);
    return InputError::OfFile(path_ == kStandardInput ? "the standard input" : path_, problem);
  }

  // The kind comes from the file and is matched by name against the commands at hand, so a kind
  // without a command ends in the throw.
  Command& PlayerOf(const StudyKind& kind) const {
    for (const auto& command : commands_) {
      if (command->Name() == kind.name) return *command;
    }
    throw InputError::OfFile(path_,
                             fmt::format("holds a {} study, which this command line cannot play", kind.name));
  }

  const std::vector<std::unique_ptr<Command>>& commands_;
  std::string path_, threads_text_;
  // Set by AddTo, which therefore has to be called before Run reads its count.
  CLI::Option* threads_ = nullptr;
  FileOption csv_, plot_, save_;
  bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeStudyCommand(const std::vector<std::unique_ptr<Command>>& commands) {
  return std::make_unique<StudyCommand>(commands);
}
