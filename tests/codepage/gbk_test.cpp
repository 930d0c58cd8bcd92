#include "codepage/gbk.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(Gbk, RoundTripsChineseAndAscii) {
  const std::string narrow = "ab\xD6\xD0\xB9\xFA\r\n";  // ab中国 CR LF
  EXPECT_EQ(gbk::ToUtf16(narrow), u"ab中国\r\n");
  EXPECT_EQ(gbk::FromUtf16(u"ab中国\r\n"), narrow);
  EXPECT_EQ(gbk::ToUtf8(narrow), "ab中国\r\n");
  EXPECT_EQ(gbk::FromUtf8("ab中国\r\n"), narrow);
  EXPECT_EQ(gbk::Utf16ToUtf8(u"△\u3000"), "△\u3000");
  EXPECT_EQ(gbk::Utf8ToUtf16("汉语"), u"汉语");
}

TEST(Gbk, UnconvertibleCharactersBecomeQuestionMarks) {
  // A character outside GBK, a lone surrogate, a lead byte cut off at the end,
  // and malformed UTF-8: each stands as one '?' and the rest converts.
  EXPECT_EQ(gbk::FromUtf16(u"a\U0001F600b"), "a?b");
  EXPECT_EQ(gbk::FromUtf16(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a?b");
  EXPECT_EQ(gbk::ToUtf16("a\xD6"), u"a?");
  EXPECT_EQ(gbk::FromUtf8("a\xFF" "b"), "a?b");
  EXPECT_EQ(gbk::ToUtf16(""), u"");
}

// A character outside GBK stands as one '?' wherever it is: alone, at the very end after others,
// and in the middle; the same for a sequence cut off at the end, on each side that can meet one.
struct EndCase {
  const char* name;
  std::string (*convert)();
  std::string expected;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class OneQuestionMark : public ::testing::TestWithParam<EndCase> {};

TEST_P(OneQuestionMark, PerCharacterAtEitherEnd) { EXPECT_EQ(GetParam().convert(), GetParam().expected); }

// UTF-16 results compared as their UTF-8 text.
std::string Wide(std::u16string_view text) { return gbk::Utf16ToUtf8(text); }

INSTANTIATE_TEST_SUITE_P(
    Texts, OneQuestionMark,
    ::testing::Values(
        EndCase{"Utf16SupplementaryAlone", [] { return gbk::FromUtf16(u"\U0001F600"); }, "?"},
        EndCase{"Utf16SupplementaryAtTheEnd", [] { return gbk::FromUtf16(u"a\U0001F600"); }, "a?"},
        EndCase{"Utf16SupplementaryFirst", [] { return gbk::FromUtf16(u"\U0001F600b"); }, "?b"},
        EndCase{"Utf16TwoAtTheEnd", [] { return gbk::FromUtf16(u"\u4E2D\U0001F600\U00020000"); }, "\xD6\xD0??"},
        EndCase{"Utf16LoneLeadAtTheEnd", [] { return gbk::FromUtf16(std::u16string(u"a") + char16_t(0xD83D)); }, "a?"},
        EndCase{"Utf16LoneTrailAtTheEnd", [] { return gbk::FromUtf16(std::u16string(u"a") + char16_t(0xDE00)); }, "a?"},
        EndCase{"Utf8SupplementaryAlone", [] { return gbk::FromUtf8("\xF0\x9F\x98\x80"); }, "?"},
        EndCase{"Utf8SupplementaryAtTheEnd", [] { return gbk::FromUtf8("a\xF0\x9F\x98\x80"); }, "a?"},
        EndCase{"Utf8SupplementaryFirst", [] { return gbk::FromUtf8("\xF0\x9F\x98\x80" "b"); }, "?b"},
        EndCase{"Utf8CutAtTheEnd", [] { return gbk::FromUtf8("a\xE4\xB8"); }, "a?"},
        EndCase{"Utf8CutThenMore", [] { return gbk::FromUtf8("\xE4\xB8" "b"); }, "?b"},
        EndCase{"Utf8CutToUtf16", [] { return Wide(gbk::Utf8ToUtf16("a\xF0\x9F\x98")); }, "a?"},
        EndCase{"Utf8SurrogateFormIsThreeMarks", [] { return gbk::FromUtf8("\xED\xA0\x80"); }, "???"},
        EndCase{"NarrowLeadAtTheEnd", [] { return Wide(gbk::ToUtf16("a\xD6")); }, "a?"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane
