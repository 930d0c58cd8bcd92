/*
 * Writes the key tree as lines of text and parses it back. Formatting puts out a header, the keys
 * depth first with their values, and an end line. Parsing takes one line at a time, remembers the
 * key that value lines belong to, and fills a local tree that replaces the caller's only on
 * success; a failure leaves the caller with an empty tree. The end line shows that a file is
 * complete, and only the current header demands it.
 */
#include "registration/registry_text.h"

#include <cstdio>

#include "registration/hex_digit.h"

namespace orvane::registration {
namespace {

// Line breaks must be escaped, because the parser splits the text into lines before it looks at
// quotes.
void AppendQuoted(std::string* out, std::string_view text) {
  out->push_back('"');
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': *out += "\\\\"; break;
      case '"': *out += "\\\""; break;
      case '\n': *out += "\\n"; break;
      case '\r': *out += "\\r"; break;
      case '\t': *out += "\\t"; break;
      default:
        if (IsControlByte(c)) {
          // A backslash, an x, two digits and the terminator take five bytes.
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", u);
          *out += hex;
        } else {
          out->push_back(c);
        }
    }
  }
  out->push_back('"');
}

void AppendKey(std::string* out, const std::string& path, const RegistryKey& key) {
  // The key line is written even for a key without values, so that empty keys survive a round
  // trip.
  if (!path.empty()) {
    *out += '[' + path + "]\n";
    for (const auto& [name, value] : key.values()) {
      if (name.empty())
        *out += '@';
      else
        AppendQuoted(out, name);
      out->push_back('=');
      AppendQuoted(out, value);
      out->push_back('\n');
    }
  }
  // Top-level names get no leading separator, which the parser would refuse as an empty name.
  for (const auto& [name, sub] : key.subkeys()) AppendKey(out, path.empty() ? name : path + '\\' + name, sub);
}

// Reads a quoted string starting at line[*pos] == '"'; leaves *pos after the closing quote.
bool ReadQuoted(std::string_view line, size_t* pos, std::string* out, std::string* why) {
  size_t i = *pos + 1;
  out->clear();
  while (i < line.size() && line[i] != '"') {
    char c = line[i++];
    if (c != '\\') {
      out->push_back(c);
      continue;
    }
    // A backslash at the end of the line leaves i at the end, so it is reported as an unterminated
    // string.
    if (i >= line.size()) break;
    char e = line[i++];
    switch (e) {
      case '\\': out->push_back('\\'); break;
      case '"': out->push_back('"'); break;
      case 'n': out->push_back('\n'); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      case 'x': {
        // Testing i + 1 covers both digits, and the second is read only when the first is good.
        int hi = i + 1 < line.size() ? HexDigit(line[i]) : -1;
        int lo = hi >= 0 ? HexDigit(line[i + 1]) : -1;
        if (lo < 0) {
          *why = "bad \\x escape";
          return false;
        }
        // For \x1F, hi is 1 and lo is 15, which gives 31.
        out->push_back(static_cast<char>(hi << kHexDigitBits | lo));
        i += 2;
        break;
      }
      default: *why = "unknown escape"; return false;
    }
  }
  if (i >= line.size()) {
    *why = "unterminated string";
    return false;
  }
  *pos = i + 1;
  return true;
}

bool ParseValueLine(std::string_view line, RegistryKey* key, std::string* why) {
  std::string name, value;
  size_t pos = 0;
  // The line must not be empty; ParseRegistry calls this only for lines that begin with @ or a
  // quote. For @ the name stays empty, which is how the default value is stored.
  if (line[0] == '@') {
    pos = 1;
  } else if (!ReadQuoted(line, &pos, &name, why)) {
    return false;
  } else if (name.empty()) {
    *why = "empty value name (the default value is written @)";
    return false;
  }
  // The opening quote is checked here because ReadQuoted skips the character at pos without
  // looking at it.
  if (pos >= line.size() || line[pos] != '=' || pos + 1 >= line.size() || line[pos + 1] != '"') {
    *why = "expected =\"value\"";
    return false;
  }
  ++pos;
  if (!ReadQuoted(line, &pos, &value, why)) return false;
  if (pos != line.size()) {
    *why = "text after the value";
    return false;
  }
  // The lookup ignores case, so "Path" and "PATH" in one key count as the same value.
  if (key->Value(name) != nullptr) {
    *why = "value given twice";
    return false;
  }
  key->SetValue(name, value);
  return true;
}

bool ParseKeyLine(std::string_view line, RegistryKey* root, RegistryKey** current, std::string* why) {
  // A lone "[" fails here, so the line has at least two characters when the brackets are cut off.
  if (line.back() != ']') {
    *why = "key line without closing ]";
    return false;
  }
  std::string_view path = line.substr(1, line.size() - 2);
  // All names are checked before Create runs, since Create would skip an empty name and accept
  // control characters. A key line that comes twice leads back to the same key, and its values are
  // added there.
  for (size_t start = 0;;) {
    size_t slash = path.find('\\', start);
    std::string_view name = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (!IsValidKeyName(name)) {
      *why = "bad key name";
      return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  *current = &root->Create(path);
  return true;
}

}  // namespace

std::string FormatRegistry(const RegistryKey& root) {
  std::string out(kRegistryHeader);
  out.push_back('\n');
  AppendKey(&out, "", root);
  out += kRegistryEndLine;
  out.push_back('\n');
  return out;
}

bool ParseRegistry(std::string_view text, RegistryKey* root, std::string* error) {
  RegistryKey parsed;
  // Points into parsed, and stays valid while further keys are created.
  RegistryKey* current = nullptr;
  bool headerSeen = false;
  bool endExpected = false;
  bool endSeen = false;
  int lineNumber = 0;
  std::string why;
  while (!text.empty()) {
    size_t end = text.find('\n');
    // Without a final newline, end is npos and substr takes all that is left.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    // Accepts files whose lines end in CR LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool ok = true;
    if (!headerSeen) {
      // The first line decides the rules: the version 1 header is accepted too, but then no end
      // line is expected.
      endExpected = line == kRegistryHeader;
      ok = endExpected || line == kRegistryHeaderVersion1;
      if (!ok) why = "not an Orvane registry (first line)";
      headerSeen = true;
    } else if (line.empty()) {
      continue;
    } else if (endSeen) {
      // This test comes before the one for comments, so after the end line only blank lines are
      // accepted.
      ok = false;
      why = "text after the end line";
    } else if (line[0] == ';') {
      continue;
    } else if (endExpected && line == kRegistryEndLine) {
      endSeen = true;
    } else if (line[0] == '[') {
      ok = ParseKeyLine(line, &parsed, &current, &why);
    } else if (current == nullptr) {
      ok = false;
      why = "value outside a key";
    } else if (line[0] == '@' || line[0] == '"') {
      ok = ParseValueLine(line, current, &why);
    } else {
      ok = false;
      why = "unreadable line";
    }
    if (!ok) {
      if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + why;
      *root = RegistryKey();
      return false;
    }
  }
  // An empty text never enters the loop and is caught here, as is a file that stops before its end
  // line.
  if (!headerSeen || (endExpected && !endSeen)) {
    if (error != nullptr) *error = !headerSeen ? "empty file" : "no end line: the file is cut short";
    *root = RegistryKey();
    return false;
  }
  *root = std::move(parsed);
  return true;
}

}  // namespace orvane::registration
