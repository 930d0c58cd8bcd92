#include "platform/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvane {
namespace {

// What is read from the file at a time.
constexpr size_t kBufferBytes = size_t{1} << 16;
// Some editors start a UTF-8 file with a byte order mark; it is no part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

LineReader::LineReader(size_t longestLine)
    : m_longestLine(longestLine), m_buffer(kBufferBytes) {
  // Held once, so that reading never asks for memory again.
  m_kept.reserve(m_longestLine);
}

bool LineReader::Open(const std::string& path) {
  m_path = path;
  m_error.clear();
  m_file = OpenRegularFile(path, m_error);
  m_at = m_end = 0;
  m_atStart = true;
  m_atEnd = !m_file.valid();
  m_line = TextLine{};
  return m_file.valid();
}

bool LineReader::Rewind() {
  if (!m_file.valid()) return false;
  if (::lseek(m_file.get(), 0, SEEK_SET) != 0) {
    m_error = m_path + ": " + std::strerror(errno);
    return false;
  }
  m_at = m_end = 0;
  m_atStart = true;
  m_atEnd = false;
  m_line = TextLine{};
  return true;
}

bool LineReader::Fill() {
  for (;;) {
    const ssize_t n = ::read(m_file.get(), m_buffer.data(), m_buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      m_error = m_path + ": " + std::strerror(errno);
      m_atEnd = true;
      return false;
    }
    m_at = 0;
    m_end = static_cast<size_t>(n);
    m_atEnd = n == 0;
    // The mark is skipped before the first line is measured, so it counts against no bound.
    if (m_atStart && std::string_view(m_buffer.data(), m_end).starts_with(kByteOrderMark)) m_at = kByteOrderMark.size();
    m_atStart = false;
    return n > 0;
  }
}

bool LineReader::Next() {
  if (m_atEnd) return false;
  m_kept.clear();
  uint64_t length = 0;
  bool ended = false;
  while (!ended) {
    if (m_at == m_end && !Fill()) {
      // The end of the file ends a last line that has no "\n"; a read error ends reading.
      if (!m_error.empty() || length == 0) return false;
      break;
    }
    const char* from = m_buffer.data() + m_at;
    const size_t available = m_end - m_at;
    const char* newline = static_cast<const char*>(std::memchr(from, '\n', available));
    const size_t taken = newline ? static_cast<size_t>(newline - from) : available;
    const size_t room = m_longestLine - m_kept.size();
    m_kept.append(from, std::min(taken, room));
    length += taken;
    m_at += taken;
    if (newline) {
      ++m_at;
      ended = true;
    }
  }
  m_line.text = m_kept;
  m_line.length = length;
  ++m_line.number;
  return true;
}

std::string QuotedForMessage(std::string_view text, uint64_t length) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "'";
  size_t shown = 0;
  size_t characters = 0;
  // Continuation bytes a UTF-8 lead byte still expects; a stray one counts as a character itself,
  // or a line of them would be shown whole.
  int expected = 0;
  for (; shown < text.size(); ++shown) {
    const auto byte = static_cast<unsigned char>(text[shown]);
    if (IsContinuation(byte) && expected > 0) {
      --expected;
    } else {
      if (characters++ == kQuotedCharacters) break;
      expected = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    }
    if (IsControl(byte)) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += static_cast<char>(byte);
    }
  }
  out += "'";
  if (shown < length) out += "... (" + std::to_string(length) + " bytes)";
  return out;
}

}  // namespace orvane
