#include "codepage/gbk.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>

namespace orvane::gbk {
namespace {

constexpr const char* kNarrow = "CP936";

// What one character of the input is made of, for stepping over one that cannot be converted.
enum class Units {
  kNarrow,  // bytes, stepped over one at a time
  kUtf8,    // a UTF-8 sequence, or the longest start of one that is there
  kUtf16,   // a UTF-16LE unit, or a surrogate pair
};
constexpr size_t kUtf16Unit = sizeof(char16_t);
// Output room beyond twice the input, so short texts never grow the buffer.
constexpr size_t kSpareRoom = 8;
// The high byte of a UTF-16LE unit that starts, and one that ends, a surrogate pair.
constexpr unsigned kSurrogateByteMask = 0xFC;
constexpr unsigned kLeadSurrogateByte = 0xD8;
constexpr unsigned kTrailSurrogateByte = 0xDC;

// The well-formed UTF-8 sequences by their lead byte: how many continuation bytes follow, and the
// range of the first of them (narrower after some leads, keeping out overlong forms, surrogates
// and values past U+10FFFF); later ones lie in 0x80 ... 0xBF.
struct Utf8Lead {
  unsigned char first, last;
  size_t continuations;
  unsigned char low, high;
};
constexpr unsigned char kContinuationLow = 0x80, kContinuationHigh = 0xBF;
constexpr Utf8Lead kUtf8Leads[] = {
    {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF}, {0xE1, 0xEC, 2, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x80, 0x9F}, {0xEE, 0xEF, 2, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x90, 0xBF},
    {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
};

// The bytes of the UTF-8 character at s (left bytes there): a whole sequence, or for a malformed
// or cut-off one the longest start of a sequence it holds (at least one byte), so that each
// character, whole or broken, becomes one replacement.
size_t Utf8CharacterBytes(const char* s, size_t left) {
  const auto lead = static_cast<unsigned char>(s[0]);
  for (const Utf8Lead& form : kUtf8Leads) {
    if (lead < form.first || lead > form.last) continue;
    size_t n = 1;
    unsigned char low = form.low, high = form.high;
    for (; n <= form.continuations && n < left; ++n) {
      const auto c = static_cast<unsigned char>(s[n]);
      if (c < low || c > high) break;
      low = kContinuationLow;
      high = kContinuationHigh;
    }
    return n;
  }
  return 1;
}

// The bytes of the character at src that cannot be converted, for `units` input.
size_t CharacterBytes(Units units, const char* src, size_t srcLeft) {
  switch (units) {
    case Units::kNarrow: return 1;
    case Units::kUtf8: return Utf8CharacterBytes(src, srcLeft);
    case Units::kUtf16: break;
  }
  if (srcLeft < kUtf16Unit) return srcLeft;
  // A surrogate pair is one character.
  if (srcLeft >= 2 * kUtf16Unit &&
      (static_cast<unsigned char>(src[1]) & kSurrogateByteMask) == kLeadSurrogateByte &&
      (static_cast<unsigned char>(src[3]) & kSurrogateByteMask) == kTrailSurrogateByte)
    return 2 * kUtf16Unit;
  return kUtf16Unit;
}

// One iconv descriptor per direction and thread: opening one costs far more
// than converting the few characters of a key press.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_descriptor(iconv_open(to, from)) {}
  ~Converter() {
    if (Usable()) iconv_close(m_descriptor);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in` (made of `units`), replacing every character that cannot be
  // converted by `replacement` (bytes in the target encoding).
  std::string Run(const char* in, size_t inBytes, Units units, std::string_view replacement) {
    std::string out;
    out.resize(inBytes * 2 + kSpareRoom);
    char* src = const_cast<char*>(in);
    size_t srcLeft = inBytes;
    char* dst = out.data();
    size_t dstLeft = out.size();
    // Without the code page in the C library every unit is unconvertible.
    if (!Usable()) {
      out.clear();
      for (size_t i = 0; i < inBytes; i += CharacterBytes(units, in + i, inBytes - i)) out.append(replacement);
      return out;
    }
    iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr);
    while (srcLeft > 0) {
      size_t r = iconv(m_descriptor, &src, &srcLeft, &dst, &dstLeft);
      if (r != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) {
        size_t used = static_cast<size_t>(dst - out.data());
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dstLeft = out.size() - used;
        continue;
      }
      // EILSEQ (no form on the other side, or a malformed sequence) or EINVAL
      // (a sequence cut off at the end): replace one unit and go on.
      if (dstLeft < replacement.size() + kSpareRoom) {
        size_t used = static_cast<size_t>(dst - out.data());
        out.resize(out.size() * 2 + replacement.size());
        dst = out.data() + used;
        dstLeft = out.size() - used;
      }
      const size_t skip = CharacterBytes(units, src, srcLeft);
      src += skip;
      srcLeft -= skip;
      for (char c : replacement) {
        *dst++ = c;
        --dstLeft;
      }
      iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
  }

 private:
  bool Usable() const { return m_descriptor != reinterpret_cast<iconv_t>(-1); }

  iconv_t m_descriptor;
};

std::u16string BytesToU16(const std::string& bytes) {
  std::u16string s(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return s;
}

std::string U16ToBytes(std::u16string_view s) {
  std::string bytes(s.size() * 2, '\0');
  for (size_t i = 0; i < s.size(); ++i) {
    bytes[2 * i] = static_cast<char>(s[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(s[i] >> 8);
  }
  return bytes;
}

enum Direction { kNarrowToWide, kWideToNarrow, kNarrowToUtf8, kUtf8ToNarrow, kWideToUtf8, kUtf8ToWide, kDirections };

Converter& Get(Direction d) {
  static constexpr const char* kNames[kDirections][2] = {
      {"UTF-16LE", kNarrow}, {kNarrow, "UTF-16LE"}, {"UTF-8", kNarrow},
      {kNarrow, "UTF-8"},    {"UTF-8", "UTF-16LE"}, {"UTF-16LE", "UTF-8"}};
  thread_local std::unique_ptr<Converter> converters[kDirections];
  if (!converters[d]) converters[d] = std::make_unique<Converter>(kNames[d][0], kNames[d][1]);
  return *converters[d];
}

// The wide characters, compiled in from data/gbk_wide.txt (tools/gbk_wide found them with the
// conversions above) as a bit a character: a test per character, nothing to work out at start.
struct CodeRange {
  char16_t first;
  char16_t last;
};
constexpr CodeRange kWideRanges[] = {
#include "codepage/gbk_wide.inc"
};
constexpr int kBitsPerWord = 64;
using WideBits = std::array<uint64_t, 0x10000 / kBitsPerWord>;

constexpr WideBits MakeWideBits() {
  WideBits bits{};
  for (const CodeRange& range : kWideRanges)
    for (unsigned c = range.first; c <= range.last; ++c) bits[c / kBitsPerWord] |= uint64_t{1} << (c % kBitsPerWord);
  return bits;
}
constexpr WideBits kWideBits = MakeWideBits();

bool IsWide(char16_t c) { return (kWideBits[c / kBitsPerWord] >> (c % kBitsPerWord)) & 1; }

const std::string_view kQuestionNarrow = "?";
const std::string_view kQuestionWide("?\0", 2);

}  // namespace

std::u16string ToUtf16(std::string_view narrow) {
  return BytesToU16(Get(kNarrowToWide).Run(narrow.data(), narrow.size(), Units::kNarrow, kQuestionWide));
}

std::string FromUtf16(std::u16string_view wide) {
  std::string bytes = U16ToBytes(wide);
  return Get(kWideToNarrow).Run(bytes.data(), bytes.size(), Units::kUtf16, kQuestionNarrow);
}

std::string ToUtf8(std::string_view narrow) {
  return Get(kNarrowToUtf8).Run(narrow.data(), narrow.size(), Units::kNarrow, kQuestionNarrow);
}

std::string FromUtf8(std::string_view utf8) {
  return Get(kUtf8ToNarrow).Run(utf8.data(), utf8.size(), Units::kUtf8, kQuestionNarrow);
}

std::string Utf16ToUtf8(std::u16string_view wide) {
  std::string bytes = U16ToBytes(wide);
  return Get(kWideToUtf8).Run(bytes.data(), bytes.size(), Units::kUtf16, kQuestionNarrow);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  return BytesToU16(Get(kUtf8ToWide).Run(utf8.data(), utf8.size(), Units::kUtf8, kQuestionWide));
}

bool IsWideCharacter(char16_t c) { return IsWide(c); }

size_t FindNarrowCharacter(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (!IsWide(text[i])) return i;
  return std::u16string_view::npos;
}

}  // namespace orvane::gbk
