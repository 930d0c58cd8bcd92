#include "codepage/utf8.h"

namespace orvane::utf8 {
namespace {

constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char16_t kHighSurrogate = 0xD800;
constexpr char16_t kLowSurrogate = 0xDC00;
constexpr int kSurrogateBits = 10;
constexpr char32_t kSurrogateMask = 0x3FF;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kLastCodePoint = 0x10FFFF;
// The smallest code point that needs a sequence of 1 + index bytes.
constexpr char32_t kSmallestOfLength[] = {0, 0x80, 0x800, 0x10000};

}  // namespace

bool AppendUtf16(std::string_view s, std::u16string& out, size_t* badAt) {
  // Room for the most units the text can give (one a byte), written through a pointer: the data
  // files are read at start, and a push per character would cost the most of reading them.
  const size_t from = out.size();
  out.resize(from + s.size());
  char16_t* to = out.data() + from;
  const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
  const size_t size = s.size();
  for (size_t i = 0; i < size;) {
    const unsigned lead = bytes[i];
    if (lead < 0x80) {
      *to++ = static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    // Three bytes, the form of every Chinese character, decoded at once when well-formed.
    if ((lead & 0xF0) == 0xE0 && size - i > 2 && (bytes[i + 1] & 0xC0) == 0x80 && (bytes[i + 2] & 0xC0) == 0x80) {
      const char32_t cp = (lead & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F);
      if (cp >= kSmallestOfLength[2] && (cp < kHighSurrogate || cp > kLastSurrogate)) {
        *to++ = static_cast<char16_t>(cp);
        i += 3;
        continue;
      }
    }
    char32_t cp = 0;
    size_t extra;
    if ((lead & 0xE0) == 0xC0) { cp = lead & 0x1F; extra = 1; }
    else if ((lead & 0xF0) == 0xE0) { cp = lead & 0x0F; extra = 2; }
    else if ((lead & 0xF8) == 0xF0) { cp = lead & 0x07; extra = 3; }
    else extra = 0;
    // A sequence cut off by the end of the text is malformed too.
    bool valid = extra > 0 && extra < size - i;
    for (size_t k = 1; valid && k <= extra; ++k) {
      const unsigned next = bytes[i + k];
      if ((next & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are no characters.
    if (valid) valid = cp >= kSmallestOfLength[extra] && !(cp >= kHighSurrogate && cp <= kLastSurrogate) &&
                       cp <= kLastCodePoint;
    if (!valid) {
      if (badAt) *badAt = i;
      out.resize(static_cast<size_t>(to - out.data()));
      return false;
    }
    i += 1 + extra;
    if (cp >= kFirstSupplementary) {
      cp -= kFirstSupplementary;
      *to++ = static_cast<char16_t>(kHighSurrogate + (cp >> kSurrogateBits));
      *to++ = static_cast<char16_t>(kLowSurrogate + (cp & kSurrogateMask));
    } else {
      *to++ = static_cast<char16_t>(cp);
    }
  }
  out.resize(static_cast<size_t>(to - out.data()));
  return true;
}

}  // namespace orvane::utf8
