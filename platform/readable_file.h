// Whether a path names a file that can be read as data: one that exists, is a regular file (not a
// folder, a pipe or a device, whose reading could block or never end) and opens for reading. For
// files handed in from outside (a host's call, a script) before anything reads them.
#pragma once

#include <string>

namespace orvane {

// Empty when the file can be read; else why not, in the system's words ("No such file or
// directory"), or "not a regular file".
std::string WhyNotReadableFile(const std::string& path);

}  // namespace orvane
