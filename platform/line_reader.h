// Reading a text file a line at a time, through one buffer of fixed size, so that a file of any
// length is read in the same memory: each line is handed over and forgotten at the next. A line
// longer than the reader's bound keeps only its first bytes (the rest is read past, counted, not
// kept), and says how long it was, so that a caller can refuse it without holding it. The file is
// opened as regular_file.h opens inputs. This is how every line-oriented input is read: key
// scripts, voice manifests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/regular_file.h"

namespace orvane {

struct TextLine {
  std::string_view text;  // without its "\n"; only the first bytes of a cut line
  uint64_t length = 0;    // of the whole line, in bytes
  uint64_t number = 0;    // from 1

  bool cut() const { return length > text.size(); }
};

class LineReader {
 public:
  // Lines longer than `longestLine` bytes are cut to their first `longestLine`.
  explicit LineReader(size_t longestLine);

  // False with error() when the file cannot be opened (see OpenRegularFile).
  bool Open(const std::string& path);
  // Moves to the next line. False at the end of the file, or when reading fails: then error()
  // says why. A UTF-8 byte order mark at the very start is no part of the first line; a last line
  // without "\n" is a line.
  bool Next();
  // Back to the first line, for a second pass over the same file.
  bool Rewind();

  const TextLine& line() const { return m_line; }
  // "PATH: REASON", empty while all is well.
  const std::string& error() const { return m_error; }

 private:
  bool Fill();

  size_t m_longestLine;
  std::string m_path;
  FileDescriptor m_file;
  std::vector<char> m_buffer;
  size_t m_at = 0;
  size_t m_end = 0;
  bool m_atStart = true;
  bool m_atEnd = false;
  std::string m_kept;
  TextLine m_line;
  std::string m_error;
};

// Most characters of a line a message quotes: enough to recognise it, however long it is.
inline constexpr size_t kQuotedCharacters = 80;

// `text` in single quotes for a message: at most its first kQuotedCharacters characters (UTF-8
// sequences count as one), control bytes as \xNN; when that is not all of it, "..." and its
// length (`length` bytes, which may exceed what `text` holds) follow.
std::string QuotedForMessage(std::string_view text, uint64_t length);
inline std::string QuotedForMessage(const TextLine& line) { return QuotedForMessage(line.text, line.length); }

}  // namespace orvane
