// Key scripts: a session of device keys as plain text, so that a session can be recorded, kept
// and replayed (by the device's window or by `orvane keys --script`).
//
// The format, one line at a time (a trailing "\r" and surrounding blanks are ignored):
//   - an empty line is skipped;
//   - a line that is exactly `#` is the key `#`;
//   - any other line starting with `#` is a comment (`# a note`, `#note`, `##`);
//   - every other line is one key, spelled as `orvane keys` takes it (`A`, `7`, `@`, `$F`, ...);
//   - a pane key may be followed, after blanks, by the file its pane opens instead of asking for
//     one (`$F photo.jpg`, `$V takes/word.wav`): the rest of the line, a relative name taken from
//     the script's folder. The file must be there to be read when the script is.
// A line cannot hold a key and a comment together. A UTF-8 byte order mark at the start is skipped.
// A script may be of any length; a line longer than kLongestScriptLine bytes is refused unless it
// is a comment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/line_reader.h"

namespace orvane {

// The longest line a script holds: room for any key, and for a key with a file's path after it.
inline constexpr size_t kLongestScriptLine = 8192;

enum class ScriptLineKind {
  kNothing,  // blank, or a comment
  kKey,
  kRefused,  // not a key the device has
};

struct ScriptLine {
  ScriptLineKind kind = ScriptLineKind::kNothing;
  std::string_view key;   // kKey: the key, within the line's text
  std::string_view file;  // kKey: the file named after a pane key, as written; empty for a key alone
  std::string refusal;    // kRefused: what is wrong, quoting (the start of) the line
};

// One step of a script: a key, and the file its pane opens when the line names one.
struct KeyStep {
  std::string key;
  std::string file;  // ready to open (a relative name joined to the script's folder); empty for a key alone

  friend bool operator==(const KeyStep&, const KeyStep&) = default;
};

// What one line of a script holds, read alone. A line cut by the reader (longer than
// kLongestScriptLine) is a comment when its kept start reads as one, and refused otherwise.
ScriptLine ParseKeyScriptLine(const TextLine& line);

// What kept a script from being read.
enum class KeyScriptFault {
  kCannotRead,      // the script itself (line 0)
  kUnknownKey,      // a line that is not a key the device has
  kFileCannotOpen,  // a file a line names is missing, unreadable or not a regular file
};

// Where a script was refused: the line (counted from 1) and what is wrong with it, without the
// script's name, which only the caller shows; line 0 when the script itself cannot be read. The
// message of a file that cannot be read is "PATH: REASON".
struct KeyScriptError {
  uint64_t line = 0;
  std::string message;
  KeyScriptFault fault = KeyScriptFault::kCannotRead;
};

// A script file read key by key, in the same memory whatever its length: each key is handed over
// and forgotten at the next.
class KeyScriptReader {
 public:
  KeyScriptReader();

  // False (and error()) when the file cannot be opened; it must be a regular file.
  bool Open(const std::string& path);
  // The next step. False at the end of the script, or at a line that is not a key, a file that
  // cannot be read or a failed read: then failed() and error().
  bool Next(KeyStep& step);
  // Back to the first key, for a second pass (a check of the whole script, then the keys).
  bool Rewind();

  bool failed() const { return !m_error.message.empty(); }
  const KeyScriptError& error() const { return m_error; }

 private:
  LineReader m_lines;
  std::string m_folder;  // where relative file names are taken from
  KeyScriptError m_error;
};

// Every step of a script, read and checked whole; false (and `error`) at the first line that is
// not a key or names a file that cannot be read, or when the script cannot be read.
bool ReadKeyScript(const std::string& path, std::vector<KeyStep>& steps, KeyScriptError& error);

// One line of a script for `key` (newline included); a recorder appends these as keys arrive.
std::string KeyScriptLine(std::string_view key);
// A pane key's line naming the file its pane opened (newline included). Empty when the name cannot
// stand on a line as it is (a line break in it, blanks around it): the caller keeps the key alone.
std::string KeyScriptFileLine(std::string_view paneKey, std::string_view file);

// A comment line for a script (newline included); line breaks in `text` become separate comments.
std::string KeyScriptComment(std::string_view text);

}  // namespace orvane
