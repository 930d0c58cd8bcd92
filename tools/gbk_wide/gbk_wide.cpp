// Writes codepage/data/gbk_wide.txt: the characters the device shows at full width, those with a
// two-byte GBK form that reads back as themselves, found with the device's own conversions
// (codepage/gbk.h, the C library's code page 936), as ranges of code points, one a line:
//   FIRST<TAB>LAST      decimal, ascending
//   gbk_wide            prints the file
//   gbk_wide --check F  compares F with what it would print; fails when they differ
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "codepage/gbk.h"

namespace {

constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kUnits = 0x10000;

bool IsWide(char16_t c) {
  const std::u16string one(1, c);
  const std::string narrow = orvane::gbk::FromUtf16(one);
  return narrow.size() == 2 && orvane::gbk::ToUtf16(narrow) == one;
}

std::string Ranges() {
  std::string text;
  long first = -1;
  for (char32_t c = 0; c <= kUnits; ++c) {
    const bool wide = c < kUnits && (c < kFirstSurrogate || c > kLastSurrogate) && IsWide(static_cast<char16_t>(c));
    if (wide && first < 0) first = static_cast<long>(c);
    if (!wide && first >= 0) {
      text += std::to_string(first) + "\t" + std::to_string(static_cast<long>(c) - 1) + "\n";
      first = -1;
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string ranges = Ranges();
  if (argc == 1) {
    std::fputs(ranges.c_str(), stdout);
    return 0;
  }
  if (argc != 3 || std::strcmp(argv[1], "--check") != 0) {
    std::fputs("usage: gbk_wide [--check FILE]\n", stderr);
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  if (!in || file.str() != ranges) {
    std::fprintf(stderr, "gbk_wide: %s differs from the code page's wide characters\n", argv[2]);
    return 1;
  }
  return 0;
}
