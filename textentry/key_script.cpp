#include "textentry/key_script.h"

#include "textentry/device_keys.h"

namespace orvane {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr char kCommentMark = '#';

std::string_view TrimmedFront(std::string_view line) {
  const size_t first = line.find_first_not_of(kBlanks);
  return first == std::string_view::npos ? std::string_view{} : line.substr(first);
}

std::string_view Trimmed(std::string_view line) {
  const std::string_view front = TrimmedFront(line);
  return front.empty() ? front : front.substr(0, front.find_last_not_of(kBlanks) + 1);
}

bool IsComment(std::string_view trimmed) { return trimmed.size() > 1 && trimmed.front() == kCommentMark; }

ScriptLine Refused(std::string_view shown, uint64_t length) {
  return {ScriptLineKind::kRefused, {}, "unknown key " + QuotedForMessage(shown, length)};
}

}  // namespace

ScriptLine ParseKeyScriptLine(const TextLine& line) {
  if (line.cut()) {
    // Only the start is known: a comment when "#" and something other than blanks begin it.
    const std::string_view start = TrimmedFront(line.text);
    if (IsComment(Trimmed(start))) return {};
    return Refused(start, line.length - (line.text.size() - start.size()));
  }
  const std::string_view text = Trimmed(line.text);
  if (text.empty() || IsComment(text)) return {};
  if (!IsDeviceKey(text)) return Refused(text, text.size());
  return {ScriptLineKind::kKey, text, {}};
}

KeyScriptReader::KeyScriptReader() : m_lines(kLongestScriptLine) {}

bool KeyScriptReader::Open(const std::string& path) {
  m_error = {};
  if (m_lines.Open(path)) return true;
  m_error = {0, m_lines.error()};
  return false;
}

bool KeyScriptReader::Next(std::string_view& key) {
  if (failed()) return false;
  while (m_lines.Next()) {
    ScriptLine parsed = ParseKeyScriptLine(m_lines.line());
    if (parsed.kind == ScriptLineKind::kKey) {
      key = parsed.key;
      return true;
    }
    if (parsed.kind == ScriptLineKind::kRefused) {
      m_error = {m_lines.line().number, std::move(parsed.refusal)};
      return false;
    }
  }
  if (!m_lines.error().empty()) m_error = {0, m_lines.error()};
  return false;
}

bool KeyScriptReader::Rewind() {
  if (failed()) return false;
  if (m_lines.Rewind()) return true;
  m_error = {0, m_lines.error()};
  return false;
}

bool ReadKeyScript(const std::string& path, std::vector<std::string>& keys, KeyScriptError& error) {
  KeyScriptReader reader;
  std::vector<std::string> read;
  std::string_view key;
  if (reader.Open(path)) {
    while (reader.Next(key)) read.emplace_back(key);
  }
  if (reader.failed()) {
    error = reader.error();
    return false;
  }
  keys = std::move(read);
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
