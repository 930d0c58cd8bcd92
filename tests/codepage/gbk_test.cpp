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

}  // namespace
}  // namespace orvane
