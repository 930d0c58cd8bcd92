/*
 * Reads key scripts into steps, and writes keys, file names and notes as script lines. Each line
 * from the reader is parsed on its own; Next skips blanks and comments, copies a key into the
 * caller's step and tries the file a pane key names. The first failure is kept in m_error with its
 * line and blocks Next and Rewind until Open clears it. Trimming is shared by parsing and writing,
 * so both agree on what counts as a blank.
 */
#include "textentry/key_script.h"

#include <filesystem>

#include "platform/regular_file.h"
#include "textentry/device_keys.h"

namespace orvane {
namespace {

// "\r" counts as a blank, so lines ending in CR LF parse like those ending in LF.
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

// Needs trimmed text: "# " must already be "#", whose size of 1 makes it a key and not a comment.
bool IsComment(std::string_view trimmed) { return trimmed.size() > 1 && trimmed.front() == kCommentMark; }

// "$F photo.jpg": the pane key and the file, or false for anything else.
bool SplitFileLine(std::string_view text, std::string_view& key, std::string_view& file) {
  // The blank after the key is required, so "$Fx" is not split. `text` arrives trimmed, so
  // something other than blanks follows and `file` is never empty; blanks inside the name stay.
  for (Pane pane : {Pane::kFace, Pane::kVoice}) {
    const std::string_view paneKey = PaneKey(pane);
    if (!text.starts_with(paneKey) || text.size() == paneKey.size()) continue;
    const std::string_view rest = text.substr(paneKey.size());
    if (kBlanks.find(rest.front()) == std::string_view::npos) continue;
    key = paneKey;
    file = Trimmed(rest);
    return true;
  }
  return false;
}

ScriptLine Refused(std::string_view shown, uint64_t length) {
  return {ScriptLineKind::kRefused, {}, {}, UnknownKeyMessage(shown, length)};
}

}  // namespace

ScriptLine ParseKeyScriptLine(const TextLine& line) {
  if (line.cut()) {
    // Only the start is known: a comment when "#" and something other than blanks begin it.
    const std::string_view start = TrimmedFront(line.text);
    if (IsComment(Trimmed(start))) return {};
    // Leading blanks are taken off the length too: 9000 bytes with 3 blanks in front are reported
    // as 8997.
    return Refused(start, line.length - (line.text.size() - start.size()));
  }
  const std::string_view text = Trimmed(line.text);
  if (text.empty() || IsComment(text)) return {};
  std::string_view key, file;
  // Tried before IsDeviceKey, which would otherwise be given the key and the file name as one
  // text.
  if (SplitFileLine(text, key, file)) return {ScriptLineKind::kKey, key, file, {}};
  if (!IsDeviceKey(text)) return Refused(text, text.size());
  return {ScriptLineKind::kKey, text, {}, {}};
}

KeyScriptReader::KeyScriptReader() : m_lines(kLongestScriptLine) {}

bool KeyScriptReader::Open(const std::string& path) {
  m_error = {};
  // Empty for a bare name such as "a.txt"; relative file names are then left as written.
  m_folder = std::filesystem::path(path).parent_path().string();
  if (m_lines.Open(path)) return true;
  m_error = {0, m_lines.error()};
  return false;
}

// False means either the end or a failure, so the caller has to ask failed() afterwards.
bool KeyScriptReader::Next(KeyStep& step) {
  if (failed()) return false;
  while (m_lines.Next()) {
    ScriptLine parsed = ParseKeyScriptLine(m_lines.line());
    if (parsed.kind == ScriptLineKind::kRefused) {
      m_error = {m_lines.line().number, std::move(parsed.refusal), KeyScriptFault::kUnknownKey};
      return false;
    }
    if (parsed.kind != ScriptLineKind::kKey) continue;
    step.key.assign(parsed.key);
    // Callers reuse one step, so the file of an earlier pane key must not linger.
    step.file.clear();
    if (parsed.file.empty()) return true;
    const std::filesystem::path named(parsed.file);
    // In "keys/a.txt", "$F photo.jpg" gives "keys/photo.jpg"; an absolute name is kept.
    step.file = (named.is_relative() && !m_folder.empty() ? std::filesystem::path(m_folder) / named : named).string();
    // Refused here, with the script's line, rather than half way through the keys.
    std::string why;
    if (OpenRegularFile(step.file, why).valid()) return true;
    m_error = {m_lines.line().number, std::move(why), KeyScriptFault::kFileCannotOpen};
    return false;
  }
  // The loop also ends when a read fails, and only the reader's error tells that from the end of
  // the script.
  if (!m_lines.error().empty()) m_error = {0, m_lines.error()};
  return false;
}

bool KeyScriptReader::Rewind() {
  if (failed()) return false;
  if (m_lines.Rewind()) return true;
  m_error = {0, m_lines.error()};
  return false;
}

bool ReadKeyScript(const std::string& path, std::vector<KeyStep>& steps, KeyScriptError& error) {
  KeyScriptReader reader;
  std::vector<KeyStep> read;
  KeyStep step;
  if (reader.Open(path)) {
    while (reader.Next(step)) read.push_back(step);
  }
  // `steps` is replaced only on success and `error` written only on failure.
  if (reader.failed()) {
    error = reader.error();
    return false;
  }
  steps = std::move(read);
  return true;
}

std::string KeyScriptLine(std::string_view key) { return std::string(key) + "\n"; }

std::string KeyScriptFileLine(std::string_view paneKey, std::string_view file) {
  // Reading trims the name and ends it at the line break, so such names would come back changed.
  if (file.empty() || file.find_first_of("\r\n") != std::string_view::npos || Trimmed(file) != file) return {};
  return std::string(paneKey) + " " + std::string(file) + "\n";
}

std::string KeyScriptComment(std::string_view text) {
  std::string out;
  size_t start = 0;
  // Runs once even for empty text, giving "##". A final line break adds no extra comment: "a\n"
  // gives one line, "a\n\nb" gives three.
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
