/*
 * Ties the file options of the commands to the files a study writes. A FileOption has to be
 * declared with AddTo before it can be asked anything, and its answers count once the parser has
 * run. OpenStudyFiles then gathers the files asked for, opens them together and saves the study,
 * handing back null for what was not asked for.
 */
#include "cli/command.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>

#include "cli/argument_error.h"
#include "media/media_loader.h"
#include "request/study_file.h"
#include "study/quoted_text.h"

CLI::Option* FileOption::AddTo(CLI::App& command, const std::string& name, const std::string& help,
                               const std::string& extension) {
  name_ = name;
  extension_ = extension;
  // The parser keeps a reference to path_ and fills it while parsing, so this object must not move
  // or die before then.
  option_ = command.add_option(name, path_, help)->type_name("FILE");
  return option_;
}

bool FileOption::Given() const { return option_->count() > 0; }

OutputFile* FileOption::In(OutputFiles& outputs) const {
  if (!Given()) return nullptr;
  const auto lower = [](std::string text) {
    // The character is taken as unsigned because tolower is undefined for negative values, which a
    // plain char can hold in a non-ASCII name.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  // With ".png", the path "Plot.PNG" passes and "plot.pdf" throws. Only the path is lowered, so an
  // extension has to be declared in lower case.
  if (!extension_.empty() && path_ != kStandardOutputName && !lower(path_).ends_with(extension_))
    throw ArgumentError(name_,
                        fmt::format("expected a file ending in {}, got {}", extension_, Quoted(path_)));
  return &outputs.Add(name_, path_);
}

MediaModule* FileOption::Media() const {
  return Given() ? &LoadMediaModule(name_, ProgramFolder()) : nullptr;
}

void WriteMade(OutputFile& file, const MadeFile& made) {
  if (!made.Made()) file.Fail(made.error);
  file.Write(made.bytes);
}

// The default for commands that play no study: nothing is done and the usage status, 2, is
// returned.
int Command::Play(const CommandContext&, const Arguments&, const StudyOutputs&) { return kUsageExitCode; }

bool Command::Writes(std::string_view) const { return false; }

CLI::Option* AddSaveStudy(CLI::App& command, FileOption& option) {
  return option.AddTo(
      command, "--save-study",
      "Also write the study played to this file, with the seed it played, for `vok-sim study` "
      "(or any front end) to play again");
}

OutputFile* SavedStudyIn(const StudyOutputs& study, OutputFiles& outputs) {
  return study.saveStudy ? study.saveStudy->In(outputs) : nullptr;
}

void WriteSavedStudy(OutputFile* saved, std::string_view study, const Arguments& arguments,
                     std::optional<std::uint32_t> firstSeed) {
  if (saved) saved->Write(StudyFileText(StudyKindNamed(study), arguments, firstSeed));
}

StudyFiles OpenStudyFiles(const StudyOutputs& study, OutputFiles& outputs, std::string_view name,
                          const Arguments& arguments, std::uint32_t firstSeed) {
  StudyFiles files;
  files.media = study.plot ? study.plot->Media() : nullptr;
  files.csv = study.csv ? study.csv->In(outputs) : nullptr;
  files.plot = study.plot ? study.plot->In(outputs) : nullptr;
  // The study file is added before Open so that it is begun with the others; its text can only be
  // written afterwards.
  OutputFile* saved = SavedStudyIn(study, outputs);
  outputs.Open();
  WriteSavedStudy(saved, name, arguments, firstSeed);
  return files;
}
