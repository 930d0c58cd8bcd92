// Reading the small text files the commands take (key scripts, manifests, truth files) whole.
#pragma once

#include <string>

namespace orvane::cli {

// False for a file that is missing, a folder or unreadable.
bool ReadTextFile(const std::string& path, std::string& text);

}  // namespace orvane::cli
