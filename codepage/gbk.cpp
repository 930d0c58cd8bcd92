#include "codepage/gbk.h"

#include <iconv.h>

#include <bitset>
#include <cerrno>
#include <memory>
#include <vector>

namespace orvane::gbk {
namespace {

constexpr const char* kNarrow = "CP936";

// Bytes of one input unit: narrow and UTF-8 text go byte by byte, UTF-16LE by code unit.
constexpr size_t kByteUnit = 1;
constexpr size_t kUtf16Unit = sizeof(char16_t);
// Output room beyond twice the input, so short texts never grow the buffer.
constexpr size_t kSpareRoom = 8;
// The high byte of a UTF-16LE unit that starts, and one that ends, a surrogate pair.
constexpr unsigned kSurrogateByteMask = 0xFC;
constexpr unsigned kLeadSurrogateByte = 0xD8;
constexpr unsigned kTrailSurrogateByte = 0xDC;
constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kLowSurrogateLast = 0xDFFF;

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

  // Converts `in` (units of `inUnit` bytes), replacing every unit that cannot be
  // converted by `replacement` (bytes in the target encoding).
  std::string Run(const char* in, size_t inBytes, size_t inUnit, std::string_view replacement) {
    std::string out;
    out.resize(inBytes * 2 + kSpareRoom);
    char* src = const_cast<char*>(in);
    size_t srcLeft = inBytes;
    char* dst = out.data();
    size_t dstLeft = out.size();
    // Without the code page in the C library every unit is unconvertible.
    if (!Usable()) {
      out.clear();
      for (size_t i = 0; i < inBytes; i += inUnit) out.append(replacement);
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
      size_t skip = inUnit <= srcLeft ? inUnit : srcLeft;
      // A surrogate pair is one character.
      if (inUnit == kUtf16Unit && srcLeft >= 2 * kUtf16Unit &&
          (static_cast<unsigned char>(src[1]) & kSurrogateByteMask) == kLeadSurrogateByte &&
          (static_cast<unsigned char>(src[3]) & kSurrogateByteMask) == kTrailSurrogateByte)
        skip = 2 * kUtf16Unit;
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

// The two-byte codes: lead bytes 0x81 ... 0xFE, trail bytes 0x40 ... 0xFE without 0x7F.
constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kLastTrail = 0xFE;
constexpr unsigned kSkippedTrail = 0x7F;
constexpr unsigned kTrailsPerLead = kLastTrail - kFirstTrail;  // 0x7F left out
constexpr char16_t kNoCharacter = 0;

unsigned CodeIndex(unsigned lead, unsigned trail) {
  return (lead - kFirstLead) * kTrailsPerLead + (trail - kFirstTrail) - (trail > kSkippedTrail ? 1 : 0);
}

// Converts all of `in` with `descriptor`; each unit (`inUnit` bytes) that has no form on the other
// side becomes `placeholder` (`outUnit` bytes), so that what comes out stays in step with what went
// in. One call for a whole list, rather than one per character.
std::string ConvertInStep(iconv_t descriptor, std::string in, size_t inUnit, std::string_view placeholder) {
  std::string out(in.size() * 2 + kSpareRoom, '\0');
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  while (srcLeft > 0 && iconv(descriptor, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
    if ((errno != EILSEQ && errno != EINVAL) || dstLeft < placeholder.size()) break;
    src += inUnit;
    srcLeft -= inUnit;
    for (char c : placeholder) *dst++ = c;
    dstLeft -= placeholder.size();
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(out.size() - dstLeft);
  return out;
}

// Every two-byte code is read (a code without a character reads as kNoCharacter), then every
// character so found is written back: those whose two bytes read back as themselves are wide.
std::bitset<0x10000> ReadWideCharacters() {
  std::bitset<0x10000> wide;
  const iconv_t decoder = iconv_open("UTF-16LE", kNarrow);
  const iconv_t encoder = iconv_open(kNarrow, "UTF-16LE");
  const iconv_t failed = reinterpret_cast<iconv_t>(-1);
  if (decoder != failed && encoder != failed) {
    std::string codes;
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
      for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
        if (trail == kSkippedTrail) continue;
        codes.push_back(static_cast<char>(lead));
        codes.push_back(static_cast<char>(trail));
      }
    }
    const std::u16string read = BytesToU16(ConvertInStep(decoder, codes, 2, std::string_view("\0\0", 2)));
    std::u16string found;
    for (char16_t c : read)
      if (c != kNoCharacter && (c < kHighSurrogateFirst || c > kLowSurrogateLast)) found.push_back(c);
    // A character without a form written back becomes one '?', which no code is taken for.
    const std::string written = ConvertInStep(encoder, U16ToBytes(found), 2, "?");
    size_t at = 0;
    for (char16_t c : found) {
      if (at >= written.size()) break;
      const auto lead = static_cast<unsigned char>(written[at]);
      if (lead < kFirstLead || at + 1 == written.size()) {
        ++at;
        continue;
      }
      const auto trail = static_cast<unsigned char>(written[at + 1]);
      const bool isCode = trail >= kFirstTrail && trail <= kLastTrail && trail != kSkippedTrail;
      const unsigned index = CodeIndex(lead, trail);
      if (isCode && index < read.size() && read[index] == c) wide.set(c);
      at += 2;
    }
  }
  if (decoder != failed) iconv_close(decoder);
  if (encoder != failed) iconv_close(encoder);
  return wide;
}

const std::string_view kQuestionNarrow = "?";
const std::string_view kQuestionWide("?\0", 2);

}  // namespace

std::u16string ToUtf16(std::string_view narrow) {
  return BytesToU16(Get(kNarrowToWide).Run(narrow.data(), narrow.size(), kByteUnit, kQuestionWide));
}

std::string FromUtf16(std::u16string_view wide) {
  std::string bytes = U16ToBytes(wide);
  return Get(kWideToNarrow).Run(bytes.data(), bytes.size(), kUtf16Unit, kQuestionNarrow);
}

std::string ToUtf8(std::string_view narrow) {
  return Get(kNarrowToUtf8).Run(narrow.data(), narrow.size(), kByteUnit, kQuestionNarrow);
}

std::string FromUtf8(std::string_view utf8) {
  return Get(kUtf8ToNarrow).Run(utf8.data(), utf8.size(), kByteUnit, kQuestionNarrow);
}

std::string Utf16ToUtf8(std::u16string_view wide) {
  std::string bytes = U16ToBytes(wide);
  return Get(kWideToUtf8).Run(bytes.data(), bytes.size(), kUtf16Unit, kQuestionNarrow);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  return BytesToU16(Get(kUtf8ToWide).Run(utf8.data(), utf8.size(), kByteUnit, kQuestionWide));
}

bool IsWideCharacter(char16_t c) {
  static const std::bitset<0x10000> wide = ReadWideCharacters();
  return wide.test(c);
}

}  // namespace orvane::gbk
