#include "textentry/key_script.h"

#include "textentry/device_keys.h"

namespace orvane {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr char kCommentMark = '#';
// Some editors start a UTF-8 file with a byte order mark; it is no part of the first key.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view line) {
  const size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

// Keeps a refused line printable in a message whatever bytes it holds.
std::string Shown(std::string_view text) {
  std::string out;
  for (unsigned char ch : text) {
    if (ch < 0x20 || ch == 0x7F) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[ch >> 4];
      out += kHex[ch & 0xF];
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

}  // namespace

bool ParseKeyScript(std::string_view text, KeyScript& script, KeyScriptError& error) {
  script.keys.clear();
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const std::string_view raw = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNumber;
    const std::string_view line = Trimmed(raw);
    if (line.empty()) continue;
    if (line.front() == kCommentMark && line.size() > 1) continue;
    if (!IsDeviceKey(line)) {
      error = {lineNumber, "unknown key '" + Shown(line) + "'"};
      return false;
    }
    script.keys.emplace_back(line);
  }
  return true;
}

std::string KeyScriptLine(std::string_view key) { return std::string(key) + "\n"; }

std::string KeyScriptComment(std::string_view text) {
  std::string out;
  size_t start = 0;
  do {
    const size_t end = text.find('\n', start);
    const std::string_view line = Trimmed(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
    // An empty comment is "##": a lone "#" would read back as the key `#`.
    out += line.empty() ? std::string("##") : "# " + std::string(line);
    out += "\n";
    start = end == std::string_view::npos ? text.npos : end + 1;
  } while (start < text.size());
  return out;
}

}  // namespace orvane
