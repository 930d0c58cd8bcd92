// Libraries loaded at run time rather than linked: the control library a host finds beside it or
// through the class registry, and the modules programs load on first use, so that the libraries
// only they link stay out of every start. A module lies beside the code that loads it (the build
// folder, or an installation's library folder beside the control library) or, for an installed
// program, in the installation's library folder. Loaded modules stay loaded for the whole run.
#pragma once

#include <string>

namespace orvane {

struct LoadedModule {
  void* handle = nullptr;  // null when nothing was loaded; `error` says why (not naming the file)
  std::string path;        // the file loaded
  std::string error;

  // The entry point `name`, or null when the module has none.
  void* Entry(const char* name) const;
};

// Whether the system's own library search (LD_LIBRARY_PATH, the library cache) is the last place
// looked in.
enum class SystemSearch { kNo, kLast };

// Loads `fileName` (for example "liborvane_cascade.so") from where modules lie.
LoadedModule LoadSiblingModule(const char* fileName, SystemSearch system = SystemSearch::kNo);

// Loads the module at `path`, as the class registry names a control library.
LoadedModule LoadModuleAt(const std::string& path);

// A module and one entry point of it: what the programs' optional parts need.
struct SiblingModule {
  void* entry = nullptr;  // the entry point, or null with `error` saying why (not naming the file)
  std::string error;
};
SiblingModule LoadSiblingModule(const char* fileName, const char* entryName);

// The folder of the running program, from the executable the system started (not from how the
// program was named on the command line, which may be a bare name found through PATH).
std::string ProgramFolder();

}  // namespace orvane
