// Modules that programs load on first use rather than at start, so that the libraries only they
// link stay out of every start. A module lies beside the code that loads it (the build folder, or
// an installation's library folder beside the control library) or, for an installed program, in
// the installation's library folder.
#pragma once

#include <string>

namespace orvane {

struct SiblingModule {
  void* entry = nullptr;  // the entry point, or null with `error` saying why (not naming the file)
  std::string error;
};

// Loads `fileName` (for example "liborvane_cascade.so") from where modules lie and looks up its
// entry point `entryName`. Each call loads afresh; callers keep what they got.
SiblingModule LoadSiblingModule(const char* fileName, const char* entryName);

// The folder of the running program, from the executable the system started (not from how the
// program was named on the command line, which may be a bare name found through PATH).
std::string ProgramFolder();

}  // namespace orvane
