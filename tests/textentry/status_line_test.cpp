/*
 * Checks the exact status line after a key sequence: the prefix mark, the mode name, the
 * composition and then the list, menu or idle text. The expected text is written in UTF-8 and
 * converted to GBK, because the buffer holds GBK bytes.
 */
#include <gtest/gtest.h>

#include "tests/textentry/router_fixture.h"

namespace orvane {
namespace {

using test::Device;

struct StatusCase {
  const char* name;
  std::vector<const char*> keys;
  const char* status;  // UTF-8; compared as GBK bytes
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class StatusLine : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusLine, IsExactGbkText) {
  Device d;
  for (const char* k : GetParam().keys) d.router.SendKey(k);
  EXPECT_EQ(d.status.text(), gbk::FromUtf8(GetParam().status)) << d.Status();
}

// The composition is right-aligned in six columns, so "zho" follows three blanks. Its list merges
// two rows by taking one character from each in turn, starting with "zhou": 周 中 洲 重 and so on, ten
// in all, with the tenth labelled 0.
INSTANTIATE_TEST_SUITE_P(
    Examples, StatusLine,
    testing::Values(
        StatusCase{"EnglishIdle", {}, "　英文小写: <就绪>"},
        StatusCase{"EnglishPrefix", {"#"}, "△英文小写: <就绪>"},
        StatusCase{"PrefixClearedAfterNextKey", {"#", "2"}, "　英文小写: <就绪>"},
        StatusCase{"EnglishUpper", {"#", "1"}, "　英文大写: <就绪>"},
        StatusCase{"PinyinIdle", {"@"}, "　汉语全拼:      |  <就绪>"},
        StatusCase{"PinyinMergedList", {"@", "Z", "H", "O"}, "　汉语全拼:   zho|1周 2中 3洲 4重 5皱 6种 7粥 8钟 9州 0肿 "},
        StatusCase{"PinyinCompositionWithoutList", {"@", "Z", "H", "O", "x"}, "　汉语全拼:   zho|  <没有候选汉字>"},
        StatusCase{"EnglishPunctuationPage1", {"#", "3", "@"}, "　英文小写:       1<  2>  3(  4)  5{  6}  7[  8]  9=  0+  "},
        StatusCase{"PinyinPunctuationPage3", {"@", "#", "3"}, "　汉语全拼:      |1。 2， 3！ 4： 5、 6— 7… 8？ 9； 0％ "},
        StatusCase{"PunctuationPage2", {"#", "3", "@", "@"}, "　英文小写:       1`  2$  3#  4&  5*  6_  7\\  8|  9/  0~  "},
        StatusCase{"SymbolsLastPage", {"#", "4", "@", "@", "@", "@", "@", "@", "@"},
                   "　英文小写:       1μ 2ξ 3π 4σ 5τ 6ψ 7ω 8Π 9Σ 0Ω "},
        StatusCase{"MainMenuHidesModeAndMark", {"#", "@"}, "  1.中文输入 2.英文输入 3.标点符号 4.特殊字符 5.移动光标"},
        StatusCase{"CursorMovingEnglish", {"#", "#"}, "　英文小写:       正在移动光标..."},
        StatusCase{"CursorMovingPinyin", {"@", "#", "#"}, "　汉语全拼:      |正在移动光标..."}),
    [](const testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

// The bytes are spelled out so that this check does not depend on the converter the other
// expectations use.
TEST(StatusLine, MarksAreTheGbkSymbols) {
  Device d;
  EXPECT_EQ(d.status.text().substr(0, 2), "\xA1\xA1");
  d.Keys({"#"});
  EXPECT_EQ(d.status.text().substr(0, 2), "\xA1\xF7");
}

// A page shows what is left after page * 10 candidates: 16 - 10 = 6, 43 - 40 = 3 and 20 - 20 = 0.
// The last leaves just the heading.
TEST(StatusLine, LastPageShowsOnlyRemainingItems) {
  for (auto [count, page, items] : {std::tuple{16, 1, 6}, std::tuple{43, 4, 3}, std::tuple{20, 2, 0}}) {
    SCOPED_TRACE(count);
    Device d;
    std::u16string list(static_cast<size_t>(count), u'字');
    d.router.SetCandidates(list.data(), count, PageWrap::kStop, page);
    d.router.OpenMenu(MenuKind::kCandidates);
    // In English, seven blanks fill the place of the six composition columns and the bar.
    std::string expected = "　英文小写:       ";
    for (int j = 1; j <= items; ++j) expected += std::to_string(j % 10) + "字 ";
    EXPECT_EQ(d.Status(), expected);
  }
}

}  // namespace
}  // namespace orvane
