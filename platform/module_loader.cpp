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
  if (!dladdr(reinterpret_cast<void*>(&ProgramFolder), &self) || !self.dli_fname) return {};
  void* program = dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
  void* containing = dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  const bool inProgram = containing == nullptr || containing == program;
  if (containing) dlclose(containing);
  if (program) dlclose(program);
  if (inProgram) return ProgramFolder();
  return std::filesystem::path(self.dli_fname).parent_path();
}

LoadedModule Load(const std::string& path) {
  LoadedModule module;
  module.path = path;
  module.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module.handle) {
    const char* why = dlerror();
    module.error = why ? why : "cannot be loaded";
  }
  return module;
}

}  // namespace

void* LoadedModule::Entry(const char* name) const { return handle ? dlsym(handle, name) : nullptr; }

std::string ProgramFolder() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  return std::filesystem::path(std::string(buf, static_cast<size_t>(n))).parent_path().string();
}

LoadedModule LoadSiblingModule(const char* fileName, SystemSearch system) {
  const std::filesystem::path folder = FolderOfThisBinary();
  for (const std::filesystem::path& candidate :
       {folder / fileName, (folder / ORVANE_INSTALLED_LIBRARY_FOLDER / fileName).lexically_normal()}) {
    std::error_code ec;
    // The first file found is the module: one that does not load is not passed over for another.
    if (std::filesystem::is_regular_file(candidate, ec)) return Load(candidate.string());
  }
  if (system == SystemSearch::kLast) return Load(fileName);
  LoadedModule missing;
  missing.error = "not found beside " + (folder.empty() ? std::string("the program") : folder.string());
  return missing;
}

LoadedModule LoadModuleAt(const std::string& path) { return Load(path); }

SiblingModule LoadSiblingModule(const char* fileName, const char* entryName) {
  const LoadedModule module = LoadSiblingModule(fileName);
  SiblingModule sibling{module.Entry(entryName), module.error};
  if (module.handle && !sibling.entry) sibling.error = module.path + " has no " + entryName;
  return sibling;
}

}  // namespace orvane
