#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output_file.h"
#include "cli/progress_bar.h"
#include "cli/request_options.h"
#include "media/media_module.h"
#include "platform/clock.h"

// Declared only: the parser's header goes where options are declared or parsed.
namespace CLI {
class App;
class Option;
}  // namespace CLI

// What a subcommand of vok-sim works with besides its arguments.
struct CommandContext {
  std::ostream& out;
  std::ostream& err;
  const Clock& clock;
  bool errIsTerminal;  // progress may be shown on err
};

class FileOption;

// What a study writes besides what it prints, as the options of the command that plays it
// were given (none: not asked for).
struct StudyOutputs {
  const FileOption* csv = nullptr;
  const FileOption* plot = nullptr;
  const FileOption* saveStudy = nullptr;  // the file of the study played
  bool json = false;
};

// A subcommand: it declares its options on the parser, reads what was given into the library's
// request, which checks it (InputError), then runs it and prints.
class Command {
 public:
  virtual ~Command() = default;
  virtual std::string Name() const = 0;
  virtual void AddTo(CLI::App& app) = 0;
  virtual int Run(const CommandContext& context) = 0;

  // A study's command plays the study `arguments` ask for, as its options would, with
  // `outputs`; so `vok-sim study` plays a study file. The others play none.
  virtual int Play(const CommandContext& context, const Arguments& arguments, const StudyOutputs& outputs);
  // Whether the study writes the file of this option ("--csv", "--plot").
  virtual bool Writes(std::string_view option) const;
};

std::unique_ptr<Command> MakeRunCommand();
std::unique_ptr<Command> MakeBatchCommand();
std::unique_ptr<Command> MakeSweepCommand();
std::unique_ptr<Command> MakePlanCommand();
std::unique_ptr<Command> MakeCompareCommand();
std::unique_ptr<Command> MakeDesignCommand();
std::unique_ptr<Command> MakeSummarizeCommand();
// Plays a study file with the command among `commands` that plays its study.
std::unique_ptr<Command> MakeStudyCommand(const std::vector<std::unique_ptr<Command>>& commands);

// An option naming a file the command may write (--csv, --plot, ...): its path, and whether
// it was given.
class FileOption {
 public:
  // `extension`, such as ".png", is the ending a file of this option must have ("-", the
  // standard output, has none).
  CLI::Option* AddTo(CLI::App& command, const std::string& name, const std::string& help,
                     const std::string& extension = "");
  const std::string& Path() const { return path_; }
  bool Given() const;
  // The file, among `outputs`, when the option was given; else none. Throws InputError for a
  // name without the option's ending.
  OutputFile* In(OutputFiles& outputs) const;
  // The media module that makes this option's picture, loaded when the option was given;
  // else none. Throws MediaUnavailable.
  MediaModule* Media() const;

 private:
  std::string name_, path_, extension_;
  CLI::Option* option_ = nullptr;
};

// --save-study FILE, which every study's command takes.
CLI::Option* AddSaveStudy(CLI::App& command, FileOption& option);
// The file of the study played, among `outputs`, where one was asked for; its text follows.
OutputFile* SavedStudyIn(const StudyOutputs& study, OutputFiles& outputs);
// Writes the study `arguments` asked for, with the first seed it played, to `saved` if any.
void WriteSavedStudy(OutputFile* saved, std::string_view study, const Arguments& arguments,
                     std::optional<std::uint32_t> firstSeed);

// The files a study writes besides what it prints, among `outputs`, as `study` asked for them:
// the picture's module loaded first (a missing one is said before any file is begun), then
// every file begun, and the study file written with the first seed the study plays.
struct StudyFiles {
  MediaModule* media = nullptr;
  OutputFile* csv = nullptr;
  OutputFile* plot = nullptr;
};
StudyFiles OpenStudyFiles(const StudyOutputs& study, OutputFiles& outputs, std::string_view name,
                          const Arguments& arguments, std::uint32_t firstSeed);

// Writes a file the media module made, or fails with WriteError naming the file and why it
// could not be made.
void WriteMade(OutputFile& file, const MadeFile& made);

// Does `work`, which reports how many of `total` runs (or other units) it has done through the
// function it is given, and shows that as a progress bar while the error stream is a terminal.
template <typename Work>
auto WithProgressBar(const CommandContext& context, int total, Work work, const char* unit = "runs") {
  using Progress = std::function<void(int done)>;
  if (!context.errIsTerminal) return work(Progress());
  ProgressBar bar(context.err, total, unit);
  auto result = work(Progress([&bar](int done) { bar.Show(done); }));
  bar.Finish();
  return result;
}
