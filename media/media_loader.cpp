#include "media/media_loader.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

std::vector<std::filesystem::path> Candidates(const std::filesystem::path& folder) {
  // A name without a folder is a file here, not one for the system's library search.
  if (const char* chosen = std::getenv("VOK_SIM_MEDIA"); chosen && *chosen)
    return {std::filesystem::absolute(chosen)};
  if (folder.empty()) return {};  // nowhere the module can be said to be beside
  return {folder / kMediaModuleName, folder / ".." / "lib" / "vok-sim" / kMediaModuleName};
}

MediaModule* Load(const std::string& option, const std::filesystem::path& folder) {
  const std::vector<std::filesystem::path> candidates = Candidates(folder);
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
  if (why.empty())
    why = fmt::format("no {} in {} or in ../lib/vok-sim/ from there", kMediaModuleName, folder.string());
  throw MediaUnavailable(fmt::format("{} needs the picture module, which cannot be loaded: {}", option, why));
}

}  // namespace

MediaModule& LoadMediaModule(const std::string& asker, const std::filesystem::path& folder) {
  static std::mutex loading;  // Python may ask from several threads at once
  static MediaModule* module = nullptr;
  const std::lock_guard lock(loading);
  if (!module) module = Load(asker, folder);
  return *module;
}

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path FolderOfCode(const void* code) {
  Dl_info info{};
  if (::dladdr(code, &info) == 0 || info.dli_fname == nullptr) return {};
  return std::filesystem::absolute(info.dli_fname).parent_path();
}
