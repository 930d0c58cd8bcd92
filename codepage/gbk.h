// The device's narrow text is GBK (code page 936) whatever the host's locale.
// These conversions never fail: a character that has no form on the other side
// becomes '?' (U+003F), as the device's own code-page conversion does, and
// conversion goes on with the next character.
#pragma once

#include <string>
#include <string_view>

namespace orvane::gbk {

std::u16string ToUtf16(std::string_view narrow);
std::string FromUtf16(std::u16string_view wide);

std::string ToUtf8(std::string_view narrow);
std::string FromUtf8(std::string_view utf8);

// UTF-16 <-> UTF-8 for the widget and command-line boundaries.
std::string Utf16ToUtf8(std::u16string_view wide);
std::u16string Utf8ToUtf16(std::string_view utf8);

// True when `c` has a two-byte form that reads back as `c`: a character the device shows at full
// width (a Chinese character, a full-width sign). Compiled in (data/gbk_wide.txt), so that a check
// of every character of a table costs no conversion.
bool IsWideCharacter(char16_t c);
// Where the first character of `text` that is not wide stands, or npos when all are.
size_t FindNarrowCharacter(std::u16string_view text);

}  // namespace orvane::gbk
