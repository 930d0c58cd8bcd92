// The registry store's file format: plain UTF-8 text that a person can read and diff.
//
//   Orvane registry 2
//   [CLSID\{2A320665-EF5B-458B-9A4C-6E29D8C3DAB3}\InprocServer32]
//   @="/usr/lib/libVarnock.so"
//   "ThreadingModel"="Apartment"
//   end
//
// The first line names the format and its version. Every key has a line "[full\path]" (keys without values
// too), followed by its values: @ is the default value, other names are quoted. In quoted text
// \\ and \" stand for themselves, \n \r \t for those characters and \xHH for any other control
// byte. Blank lines and lines starting with ';' are ignored. Keys are written sorted, so the
// same tree always gives the same text.
//
// Version 2 closes the text with the line "end", so a file cut short at a line end is seen as
// damaged rather than taken for a smaller registry; only blank lines may follow it. Version 1
// files, which have no end line, are still read.
#pragma once

#include <string>
#include <string_view>

#include "registration/registry_key.h"

namespace orvane::registration {

// The header FormatRegistry writes, and the one of the older files without an end line.
inline constexpr std::string_view kRegistryHeader = "Orvane registry 2";
inline constexpr std::string_view kRegistryHeaderVersion1 = "Orvane registry 1";
inline constexpr std::string_view kRegistryEndLine = "end";

std::string FormatRegistry(const RegistryKey& root);

// False for text that is not in the format, with the line number and the reason in *error;
// *root is then left empty.
bool ParseRegistry(std::string_view text, RegistryKey* root, std::string* error);

}  // namespace orvane::registration
