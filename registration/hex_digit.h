// The value of one hex digit, as the registry text and the spelling of class IDs both need it.
#pragma once

namespace orvane::registration {

inline constexpr int kHexDigitBits = 4;

// 0-15, or -1 for a character that is no hex digit.
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace orvane::registration
