/*
 * Looks for a library by file name, first in the folder of the binary holding this code and then
 * in the installed library folder below it, and returns its entry point or an error text.
 */
#include "modules/sibling_module.h"

#include <dlfcn.h>

#include <filesystem>

namespace orvane {

SiblingModule LoadSiblingModule(const char* fileName, const char* entryName) {
  SiblingModule module;
  // The binary this code was linked into: a program, or the control library.
  Dl_info self{};
  std::filesystem::path folder;
  if (dladdr(reinterpret_cast<void*>(&LoadSiblingModule), &self) && self.dli_fname)
    folder = std::filesystem::path(self.dli_fname).parent_path();
  for (const std::filesystem::path& candidate :
       {folder / fileName, folder / ORVANE_INSTALLED_LIBRARY_FOLDER / fileName}) {
    std::error_code ec;
    // The first regular file decides: if it fails to load, the second folder is not tried.
    if (!std::filesystem::is_regular_file(candidate, ec)) continue;
    // RTLD_NOW makes unresolved functions fail here, not at a later call.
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
