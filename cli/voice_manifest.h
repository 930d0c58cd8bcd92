// The list of recordings `orvane evaluate voice` works through: a tab-separated text file, one
// recording a line, with its file and the word expected (its index 0-49 or its pinyin as the
// device shows it in parentheses, `bangzhu`). Blank lines and lines starting with `#` are
// skipped. Relative files are relative to the manifest's folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::cli {

struct ManifestEntry {
  int line = 0;          // in the manifest, from 1
  std::string file;      // as written
  std::string path;      // resolved against the manifest's folder
  int expectedWord = 0;  // 0-49
};

struct ManifestError {
  int line = 0;  // 0 when the error is about the whole manifest
  std::string message;
};

// Reads the manifest's text; `folder` is where relative files are found. Checks the columns and
// words only, not the files.
bool ParseVoiceManifest(std::string_view text, const std::string& folder, std::vector<ManifestEntry>& entries,
                        ManifestError& error);

// The command word a manifest names: an index 0-49 or a pinyin (any letter case); -1 for none.
int ManifestWord(std::string_view text);

}  // namespace orvane::cli
