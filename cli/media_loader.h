#pragma once

#include <stdexcept>
#include <string>

#include "media/media_module.h"

// The media module, loaded the first time a command asks for a picture, so that every other
// start of vok-sim loads neither Qt nor FFmpeg nor giflib. It is looked for beside the program
// (the build tree) and then in ../lib/vok-sim/ (where it is installed); VOK_SIM_MEDIA, when
// set, names the file to load instead.
inline constexpr const char* kMediaModuleName = "vok-sim-media.so";

// A module that cannot be loaded, such as on a machine without the picture libraries: the tool
// says what is missing on one line and exits with status 1.
class MediaUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `option` is what asks for a picture, for the message; throws MediaUnavailable.
MediaModule& LoadMediaModule(const std::string& option);
