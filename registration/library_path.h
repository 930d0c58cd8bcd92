// The full path of the loaded library (or program) that holds a given code address: what the
// library registers as its InprocServer32.
#pragma once

#include <string>

namespace orvane::registration {

// Absolute and with links resolved; empty when the address is in no loaded file.
std::string LibraryPathOf(const void* address);

}  // namespace orvane::registration
