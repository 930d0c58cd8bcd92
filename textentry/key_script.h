// Key scripts: a session of device keys as plain text, so that a session can be recorded, kept
// and replayed (by the device's window or by `orvane keys --script`).
//
// The format, one line at a time (a trailing "\r" and surrounding blanks are ignored):
//   - an empty line is skipped;
//   - a line that is exactly `#` is the key `#`;
//   - any other line starting with `#` is a comment (`# a note`, `#note`, `##`);
//   - every other line is one key, spelled as `orvane keys` takes it (`A`, `7`, `@`, `$F`, ...).
// A line cannot hold a key and a comment together. A UTF-8 byte order mark at the start is skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct KeyScript {
  std::vector<std::string> keys;
};

// Where a script was refused: the line (counted from 1) and what is wrong with it, without the
// file's name, which only the caller knows.
struct KeyScriptError {
  int line = 0;
  std::string message;
};

// Reads a script's text; false (and `error`) on the first line that is not a key the device has.
bool ParseKeyScript(std::string_view text, KeyScript& script, KeyScriptError& error);

// One line of a script for `key` (newline included); a recorder appends these as keys arrive.
std::string KeyScriptLine(std::string_view key);

// A comment line for a script (newline included); line breaks in `text` become separate comments.
std::string KeyScriptComment(std::string_view text);

}  // namespace orvane
