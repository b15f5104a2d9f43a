#include "cli/media_loader.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

std::vector<std::filesystem::path> Candidates() {
  // A name without a folder is a file here, not one for the system's library search.
  if (const char* chosen = std::getenv("VOK_SIM_MEDIA"); chosen && *chosen)
    return {std::filesystem::absolute(chosen)};
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};  // no program file: nowhere the module can be said to be beside
  const std::filesystem::path folder = program.parent_path();
  return {folder / kMediaModuleName, folder / ".." / "lib" / "vok-sim" / kMediaModuleName};
}

MediaModule* Load(const std::string& option) {
  const std::vector<std::filesystem::path> candidates = Candidates();
  std::string why;
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code error;
    if (candidates.size() > 1 && !std::filesystem::exists(candidate, error)) continue;
    // Loaded for the life of the process, with its symbols kept to itself.
    void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      why = ::dlerror();
      break;
    }
    const auto entry = reinterpret_cast<MediaModuleEntry>(::dlsym(handle, kMediaModuleEntry));
    if (!entry) {
      why = fmt::format("{} has no entry {}", candidate.string(), kMediaModuleEntry);
      break;
    }
    return entry();
  }
  if (why.empty()) why = fmt::format("no {} beside the program or in ../lib/vok-sim/", kMediaModuleName);
  throw MediaUnavailable(fmt::format("{} needs the picture module, which cannot be loaded: {}", option, why));
}

}  // namespace

MediaModule& LoadMediaModule(const std::string& option) {
  static MediaModule* module = nullptr;
  if (!module) module = Load(option);
  return *module;
}
