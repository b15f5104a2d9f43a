#include "cli/command.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>

#include "cli/argument_error.h"
#include "media/media_loader.h"
#include "study/quoted_text.h"

CLI::Option* FileOption::AddTo(CLI::App& command, const std::string& name, const std::string& help,
                               const std::string& extension) {
  name_ = name;
  extension_ = extension;
  option_ = command.add_option(name, path_, help)->type_name("FILE");
  return option_;
}

bool FileOption::Given() const { return option_->count() > 0; }

OutputFile* FileOption::In(OutputFiles& outputs) const {
  if (!Given()) return nullptr;
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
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
