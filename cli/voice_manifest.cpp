/*
 * Turns the lines of a manifest into entries and stops at the first one refused. ReadVoiceManifest
 * pulls the lines, ParseManifestLine trims and splits each one, and ManifestWord resolves the
 * second column to an index. Entries accepted before a failure stay in the vector, so a caller
 * must go by the returned value.
 */
#include "cli/voice_manifest.h"

#include <charconv>
#include <filesystem>

#include "cli/translated.h"
#include "codepage/gbk.h"
#include "voice/command_words.h"

namespace orvane::cli {
namespace {

constexpr char kColumnSeparator = '\t';
constexpr char kCommentMark = '#';
constexpr size_t kColumns = 2;

// Never empty: a line without a tab is one column, and a tab at the end adds an empty one. The
// views point into the line and are good only as long as its text is.
std::vector<std::string_view> Columns(std::string_view line) {
  std::vector<std::string_view> columns;
  size_t start = 0;
  for (size_t tab = line.find(kColumnSeparator); tab != std::string_view::npos;
       tab = line.find(kColumnSeparator, start)) {
    columns.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  columns.push_back(line.substr(start));
  return columns;
}

// Tabs are left alone, so an empty column still counts: a line that starts with a tab before
// "bangzhu" has two columns and is refused for its empty file.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \r") - first + 1);
}

// Changes ASCII letters only, whatever the locale, so the bytes of other UTF-8 characters compare
// exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The pinyin in the parentheses of a word as shown ("帮助(bangzhu)" gives "bangzhu").
std::string_view PinyinOf(std::string_view shown) {
  const size_t open = shown.find('(');
  const size_t close = shown.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
  return shown.substr(open + 1, close - open - 1);
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace

// A number must fill the whole text: "7" is index 7, while "7a" leaves a letter over and is
// compared as pinyin. A whole number out of range gives -1 at once.
int ManifestWord(std::string_view text) {
  int index = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
  if (ec == std::errc() && end == text.data() + text.size()) return index >= 0 && index < kCommandWordCount ? index : -1;
  // PinyinOf gives an empty text for a word without parentheses, which an empty column would
  // otherwise match.
  if (text.empty()) return -1;
  for (int word = 0; word < kCommandWordCount; ++word)
    if (SameLetters(text, PinyinOf(gbk::ToUtf8(CommandWord(word))))) return word;
  return -1;
}

namespace {

// One line: false (and `error`) when it is refused; `entry.line` stays 0 for a line that lists
// nothing.
bool ParseManifestLine(const TextLine& read, const std::string& folder, ManifestEntry& entry, std::string& error) {
  entry = ManifestEntry{};
  // Checked before parsing, since the start of a cut line could pass for a complete entry.
  if (read.cut()) {
    error = WithValues(Tr("orvane", "longer than a manifest line (%1 bytes): %2"),
                       {std::to_string(kLongestManifestLine), QuotedForMessage(read)});
    return false;
  }
  // Trimmed before the test, so an indented # also starts a comment.
  const std::string_view line = Trimmed(read.text);
  if (line.empty() || line.front() == kCommentMark) return true;
  const std::vector<std::string_view> columns = Columns(line);
  if (columns.size() != kColumns) {
    error = WithValues(Tr("orvane", "expected 2 tab-separated columns (file, expected word), found %1"),
                       {std::to_string(columns.size())});
    return false;
  }
  const std::string_view file = Trimmed(columns[0]);
  const std::string_view word = Trimmed(columns[1]);
  if (file.empty()) {
    error = Tr("orvane", "the file column is empty").toStdString();
    return false;
  }
  const int expected = ManifestWord(word);
  if (expected < 0) {
    error = WithValues(Tr("orvane", "%1 is neither a word index 0-49 nor the pinyin of a command word"),
                       {QuotedForMessage(word, word.size())});
    return false;
  }
  const std::filesystem::path written(file);
  const std::string path = written.is_absolute() ? written.string() : (std::filesystem::path(folder) / written).string();
  // The line number is set only here, after every check, and tells ReadVoiceManifest that there is
  // an entry to keep.
  entry = {read.number, std::string(file), path, expected};
  return true;
}

}  // namespace

bool ReadVoiceManifest(LineReader& lines, const std::string& folder, std::vector<ManifestEntry>& entries,
                       ManifestError& error) {
  entries.clear();
  error = {};
  ManifestEntry entry;
  while (lines.Next()) {
    if (!ParseManifestLine(lines.line(), folder, entry, error.message)) {
      error.line = lines.line().number;
      return false;
    }
    if (entry.line != 0) entries.push_back(std::move(entry));
  }
  // Tested before the empty list, so that a read that fails early is not reported as a manifest
  // without recordings.
  if (!lines.error().empty()) return false;
  if (entries.empty()) {
    error = {0, Tr("orvane", "lists no recordings").toStdString()};
    return false;
  }
  return true;
}

}  // namespace orvane::cli
