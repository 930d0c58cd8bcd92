// Turns one data file into the elements of a C++ array initializer, for a source to #include
// between the braces of the array it defines:
//   embed_data --format FORMAT IN OUT.inc
// FORMAT is either
//   bytes          every byte of IN, in order ("0x4d,");
// or the columns of IN's lines, joined by commas, one table row a line (blank lines skipped,
// columns separated by tabs, every field non-empty; two or more columns make a braced row):
//   int            a decimal integer ("-1,");
//   utf8           the field's bytes as a narrow string literal ("\"zhong\",");
//   utf16          the field, UTF-8 in the file, as a UTF-16 string literal ("u\"\\x4E2D\",").
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/utf8.h"

namespace {

enum class Column { kInt, kUtf8, kUtf16 };

constexpr int kBytesPerLine = 24;

struct Options {
  std::string format;
  std::string in;
  std::string out;
};

bool Fail(const std::string& message) {
  std::cerr << "embed_data: " << message << "\n";
  return false;
}

std::optional<std::vector<Column>> ParseColumns(const std::string& format) {
  std::vector<Column> columns;
  std::stringstream names(format);
  std::string name;
  while (std::getline(names, name, ',')) {
    if (name == "int") columns.push_back(Column::kInt);
    else if (name == "utf8") columns.push_back(Column::kUtf8);
    else if (name == "utf16") columns.push_back(Column::kUtf16);
    else return std::nullopt;
  }
  if (columns.empty()) return std::nullopt;
  return columns;
}

// Every unit escaped, so no character of the file can end the literal or be read differently.
std::string Utf16Literal(const std::u16string& s) {
  std::string out = "u\"";
  char buf[8];
  for (char16_t c : s) {
    std::snprintf(buf, sizeof buf, "\\x%04X", static_cast<unsigned>(c));
    out += buf;
  }
  return out + "\"";
}

// Octal escapes stop after three digits, so a following digit cannot join them.
std::string NarrowLiteral(std::string_view s) {
  std::string out = "\"";
  char buf[8];
  for (char c : s) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      out += c;
    } else {
      std::snprintf(buf, sizeof buf, "\\%03o", static_cast<unsigned>(byte));
      out += buf;
    }
  }
  return out + "\"";
}

bool IsInteger(std::string_view s) {
  long long value;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

bool Field(std::string_view field, Column column, std::string& out) {
  if (field.empty()) return false;
  switch (column) {
    case Column::kInt:
      if (!IsInteger(field)) return false;
      out += field;
      return true;
    case Column::kUtf8:
      out += NarrowLiteral(field);
      return true;
    case Column::kUtf16: {
      std::u16string units;
      if (!orvane::utf8::AppendUtf16(field, units)) return false;
      out += Utf16Literal(units);
      return true;
    }
  }
  return false;
}

bool EmitRows(const std::string& data, const std::vector<Column>& columns, const Options& options,
              std::string& out) {
  std::stringstream lines(data);
  std::string line;
  unsigned long rows = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    for (size_t tab; (tab = rest.find('\t')) != std::string_view::npos; rest.remove_prefix(tab + 1))
      fields.push_back(rest.substr(0, tab));
    fields.push_back(rest);
    std::string row;
    bool valid = fields.size() == columns.size();
    for (size_t i = 0; valid && i < fields.size(); ++i) {
      if (i > 0) row += ", ";
      valid = Field(fields[i], columns[i], row);
    }
    if (!valid) return Fail(options.in + ": bad row for " + options.format + ": " + line);
    out += columns.size() > 1 ? "{" + row + "},\n" : row + ",\n";
    ++rows;
  }
  return rows > 0 || Fail(options.in + ": no rows");
}

void EmitBytes(const std::string& data, std::string& out) {
  char buf[8];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(buf, sizeof buf, "0x%02x,", static_cast<unsigned char>(data[i]));
    out += buf;
    if (i % kBytesPerLine == kBytesPerLine - 1 || i + 1 == data.size()) out += '\n';
  }
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--format" && i + 1 < argc) {
      options.format = argv[++i];
    } else {
      files.push_back(arg);
    }
  }
  if (options.format.empty() || files.size() != 2) return std::nullopt;
  options.in = files[0];
  options.out = files[1];
  return options;
}

// Writes only on change, so an unchanged table does not rebuild what includes it.
bool WriteIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream old(path, std::ios::binary);
    std::stringstream current;
    current << old.rdbuf();
    if (old && current.str() == text) return true;
  }
  std::ofstream file(path, std::ios::binary);
  file << text;
  return file ? true : Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << "usage: embed_data --format bytes|COLUMN[,COLUMN...] IN OUT.inc\n"
                 "  COLUMN: int, utf8 or utf16\n";
    return 2;
  }
  std::ifstream in(options->in, std::ios::binary);
  if (!in) {
    Fail("cannot read " + options->in);
    return 1;
  }
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  std::string out = "// Generated by embed_data from " + options->in + "; do not edit.\n";
  if (options->format == "bytes") {
    EmitBytes(data, out);
  } else if (const auto columns = ParseColumns(options->format)) {
    if (!EmitRows(data, *columns, *options, out)) return 1;
  } else {
    Fail("unknown format " + options->format);
    return 2;
  }
  return WriteIfChanged(options->out, out) ? 0 : 1;
}
