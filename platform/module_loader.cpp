#include "platform/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

namespace orvane {
namespace {

// The folder of the binary this code was linked into: a program, or the control library. For a
// program the loader knows only the name it was started by, so the executable itself is asked.
std::filesystem::path FolderOfThisBinary() {
  Dl_info self{};
  if (!dladdr(reinterpret_cast<void*>(&LoadSiblingModule), &self) || !self.dli_fname) return {};
  void* program = dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
  void* containing = dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  const bool inProgram = containing == nullptr || containing == program;
  if (containing) dlclose(containing);
  if (program) dlclose(program);
  if (inProgram) return ProgramFolder();
  return std::filesystem::path(self.dli_fname).parent_path();
}

}  // namespace

std::string ProgramFolder() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  return std::filesystem::path(std::string(buf, static_cast<size_t>(n))).parent_path().string();
}

SiblingModule LoadSiblingModule(const char* fileName, const char* entryName) {
  SiblingModule module;
  const std::filesystem::path folder = FolderOfThisBinary();
  for (const std::filesystem::path& candidate :
       {folder / fileName, folder / ORVANE_INSTALLED_LIBRARY_FOLDER / fileName}) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(candidate, ec)) continue;
    void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      module.error = dlerror();
      return module;
    }
    module.entry = dlsym(handle, entryName);
    if (!module.entry) module.error = candidate.string() + " has no " + entryName;
    return module;
  }
  module.error = "not found beside " + (folder.empty() ? std::string("the program") : folder.string());
  return module;
}

}  // namespace orvane
