#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "media/media_module.h"

// The media module, loaded the first time a picture is asked for, so that every other start of
// vok-sim, and every Python process that draws nothing, loads neither Qt nor FFmpeg nor
// giflib. It is looked for in the folder of the code that asks (vok-sim's, or the Python
// module's) and then in ../lib/vok-sim/ from there (where it is installed); VOK_SIM_MEDIA,
// when set, names the file to load instead.
inline constexpr const char* kMediaModuleName = "vok-sim-media.so";

// A module that cannot be loaded, such as on a machine without the picture libraries: the
// command line says what is missing on one line and exits with status 1; Python raises
// ImportError.
class MediaUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `asker` is what asks for a picture, for the message; throws MediaUnavailable. The module is
// loaded once, for the life of the process.
MediaModule& LoadMediaModule(const std::string& asker, const std::filesystem::path& folder);

// The running program's folder, and that of the shared library that holds `code`; empty
// where there is none.
std::filesystem::path ProgramFolder();
std::filesystem::path FolderOfCode(const void* code);
