/*
 * Converts a GUID between its binary fields and dashed hex text. Parsing removes an optional pair
 * of braces, then checks the length and the dashes before it reads fields at fixed offsets. The
 * length check keeps all later indexing within the text. The result is collected in a local and
 * copied out only after the last field has parsed.
 */
#include "registration/guid_text.h"

#include <cstdio>
#include <iterator>

#include "registration/hex_digit.h"

namespace orvane::registration {
namespace {

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX": where each field starts and the dashes between them.
constexpr size_t kBareLength = 36;
constexpr size_t kBracedLength = kBareLength + 2;
constexpr size_t kData1At = 0, kData2At = 9, kData3At = 14;
constexpr size_t kDashAt[] = {8, 13, 18, 23};
// The step from 21 to 24 passes over the dash at 23.
constexpr size_t kData4At[8] = {19, 21, 24, 26, 28, 30, 32, 34};
constexpr int kData1Digits = 8, kData2Digits = 4, kData3Digits = 4, kByteDigits = 2;

// Reads `digits` hex digits at text[pos]; false on anything else.
bool ReadHex(std::string_view text, size_t pos, int digits, uint32_t* value) {
  uint32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    int d = HexDigit(text[pos + i]);
    if (d < 0) return false;
    // Earlier digits move up four bits to make room: "1F" gives 1, then 1 << 4 | 15 = 31.
    v = v << kHexDigitBits | static_cast<uint32_t>(d);
  }
  *value = v;
  return true;
}

}  // namespace

std::string GuidToString(const com::Guid& g) {
  // The braced text takes 38 characters and a terminator, so 40 is enough.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1, g.data2,
                g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6],
                g.data4[7]);
  return text;
}

bool GuidFromString(std::string_view text, com::Guid* guid) {
  if (text.size() == kBracedLength) {
    if (text.front() != '{' || text.back() != '}') return false;
    text = text.substr(1, kBareLength);
  }
  if (text.size() != kBareLength) return false;
  for (size_t dash : kDashAt)
    if (text[dash] != '-') return false;
  com::Guid g{};
  uint32_t v = 0;
  if (!ReadHex(text, kData1At, kData1Digits, &v)) return false;
  g.data1 = v;
  if (!ReadHex(text, kData2At, kData2Digits, &v)) return false;
  // Four hex digits reach at most 0xFFFF, so the narrowing loses nothing.
  g.data2 = static_cast<uint16_t>(v);
  if (!ReadHex(text, kData3At, kData3Digits, &v)) return false;
  g.data3 = static_cast<uint16_t>(v);
  for (size_t i = 0; i < std::size(kData4At); ++i) {
    if (!ReadHex(text, kData4At[i], kByteDigits, &v)) return false;
    g.data4[i] = static_cast<uint8_t>(v);
  }
  *guid = g;
  return true;
}

}  // namespace orvane::registration
