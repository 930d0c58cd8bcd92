// The list of recordings `orvane evaluate voice` works through: a tab-separated text file, one
// recording a line, with its file and the word expected (its index 0-49 or its pinyin as the
// device shows it in parentheses, `bangzhu`). Blank lines and lines starting with `#` are
// skipped; a line is at most kLongestManifestLine bytes. Relative files are relative to the
// manifest's folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/line_reader.h"

namespace orvane::cli {

// Room for a file's path (PATH_MAX), a tab and a word.
inline constexpr size_t kLongestManifestLine = 8192;

struct ManifestEntry {
  uint64_t line = 0;     // in the manifest, from 1
  std::string file;      // as written
  std::string path;      // resolved against the manifest's folder
  int expectedWord = 0;  // 0-49
};

struct ManifestError {
  uint64_t line = 0;  // 0 when the error is about the whole manifest
  std::string message;
};

// Reads the lines of an open manifest; `folder` is where relative files are found. Checks the
// columns and words only, not the files. False at the first line refused, when the manifest
// lists nothing, or when reading fails (then `lines.error()` says why and `error` is empty).
bool ReadVoiceManifest(LineReader& lines, const std::string& folder, std::vector<ManifestEntry>& entries,
                       ManifestError& error);

// The command word a manifest names: an index 0-49 or a pinyin (any letter case); -1 for none.
int ManifestWord(std::string_view text);

}  // namespace orvane::cli
