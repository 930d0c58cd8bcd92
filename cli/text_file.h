// Reading the text files the evaluations take (manifests, truth files, results) whole, as
// platform/regular_file.h opens inputs: a FIFO or a device is refused, never waited on.
#pragma once

#include <cstddef>
#include <string>

namespace orvane::cli {

// The most a text file given to `orvane` may hold: far beyond any list of files or boxes.
inline constexpr size_t kMaxTextFileBytes = size_t{1} << 30;

// False for a file that is missing, not a regular file, unreadable or larger than
// kMaxTextFileBytes, with `error` saying "PATH: REASON".
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

}  // namespace orvane::cli
