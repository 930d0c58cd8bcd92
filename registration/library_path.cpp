#include "registration/library_path.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace orvane::registration {

std::string LibraryPathOf(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') return {};
  // The loader keeps the name it was given, which may be relative to a directory since left.
  char* resolved = ::realpath(info.dli_fname, nullptr);
  if (resolved == nullptr) return info.dli_fname[0] == '/' ? std::string(info.dli_fname) : std::string();
  std::string path(resolved);
  std::free(resolved);
  return path;
}

}  // namespace orvane::registration
