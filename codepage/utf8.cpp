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
  for (size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    char32_t cp = 0;
    size_t extra;
    if ((lead & 0xE0) == 0xC0) { cp = lead & 0x1F; extra = 1; }
    else if ((lead & 0xF0) == 0xE0) { cp = lead & 0x0F; extra = 2; }
    else if ((lead & 0xF8) == 0xF0) { cp = lead & 0x07; extra = 3; }
    else extra = 0;
    // A sequence cut off by the end of the text is malformed too.
    bool valid = extra > 0 && extra < s.size() - i;
    for (size_t k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are no characters.
    if (valid) valid = cp >= kSmallestOfLength[extra] && !(cp >= kHighSurrogate && cp <= kLastSurrogate) &&
                       cp <= kLastCodePoint;
    if (!valid) {
      if (badAt) *badAt = i;
      return false;
    }
    i += 1 + extra;
    if (cp >= kFirstSupplementary) {
      cp -= kFirstSupplementary;
      out.push_back(static_cast<char16_t>(kHighSurrogate + (cp >> kSurrogateBits)));
      out.push_back(static_cast<char16_t>(kLowSurrogate + (cp & kSurrogateMask)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return true;
}

}  // namespace orvane::utf8
