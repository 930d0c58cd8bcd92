// Chinese input end to end over the shipped tables: typed pinyin, the candidate
// lists it opens, and the next characters offered after the text before the caret.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/textentry/router_fixture.h"

namespace orvane {
namespace {

// Adds readers for the candidate list and the table rows to the shared fixture, which it sets up
// with the compiled-in tables.
struct Device : test::Device {
  Device() : test::Device(BuiltinInputTables()) {}

  // The whole open candidate list (UTF-8), or "" when none is open.
  std::string Candidates() const {
    const KeyRouterState& s = State();
    // An open menu of another kind also gives "", so a test that must know whether any menu is
    // open has to ask m_bMenuOpen as well.
    if (!s.m_bMenuOpen || s.m_nMenuKind != MenuKind::kCandidates) return "";
    return gbk::Utf16ToUtf8(std::u16string_view(s.m_pCandidates, static_cast<size_t>(s.m_nCandidateCount)));
  }
  std::string Row(const char* key) const {
    const SyllableTable& t = BuiltinInputTables().syllables;
    for (int i = 0; i < t.rows; ++i)
      if (std::string(t.keys[i]) == key) return gbk::Utf16ToUtf8(t.values[i]);
    // An unknown key gives a visible wrong value, so that a misspelt key in a test cannot pass by
    // matching an empty list.
    return "?";
  }
  // Puts UTF-8 text before the caret of the screen.
  void Type(const char* utf8) { screen.ReplaceSelection(gbk::FromUtf8(utf8)); }
};

// Positions and lengths count UTF-16 units, not UTF-8 bytes. The start is held to the size because
// substr throws beyond it; a count that runs past the end is simply cut.
std::string Chars(const std::string& utf8, size_t from, size_t n) {
  std::u16string w = gbk::Utf8ToUtf16(utf8);
  return gbk::Utf16ToUtf8(w.substr(std::min(from, w.size()), n));
}
size_t Length(const std::string& utf8) { return gbk::Utf8ToUtf16(utf8).size(); }

// ---- Compositions ------------------------------------------------------------

struct CompositionCase {
  const char* name;
  std::vector<const char*> letters;  // after switching to pinyin
  const char* composition;
  int count;              // -1: not checked (the row decides)
  const char* firstPage;  // UTF-8, the first ten candidates; null: not checked
  const char* row;        // the whole list is this row of the table, or null
};

void PrintTo(const CompositionCase& c, std::ostream* os) { *os << c.name; }

class Composition : public testing::TestWithParam<CompositionCase> {};

TEST_P(Composition, OpensItsCandidateList) {
  const CompositionCase& c = GetParam();
  Device d;
  // The device starts outside pinyin, and this key switches it over before the letters are sent.
  d.Keys({"@"});
  for (const char* k : c.letters) d.router.SendKey(k);
  EXPECT_STREQ(d.State().m_szComposition, c.composition);
  EXPECT_EQ(d.State().m_nPage, 0);
  std::string list = d.Candidates();
  if (c.count >= 0) {
    // A closed list reads as "", so a count of 0 also stands for a list that is no longer open.
    EXPECT_EQ(static_cast<int>(Length(list)), c.count);
  }
  if (c.firstPage) {
    EXPECT_EQ(Chars(list, 0, 10), c.firstPage);
  }
  if (c.row) {
    EXPECT_EQ(list, d.Row(c.row));
  }
}

// A composition that is only the beginning of syllables merges their rows in turn and stops at 50:
// "zho" takes 周 from zhou, 中 from zhong, then 洲 and 重, the second of each. A whole syllable shows
// its row uncut, as the 384 characters of "ji" do.
INSTANTIATE_TEST_SUITE_P(
    Pinyin, Composition,
    testing::Values(
        CompositionCase{"B", {"B"}, "b", 50, "本被包帮半百把蹦比边", nullptr},
        CompositionCase{"Zho", {"Z", "H", "O"}, "zho", 50, "周中洲重皱种粥钟州肿", nullptr},
        CompositionCase{"A", {"A"}, "a", 8, "啊阿呵吖嗄腌锕錒", "a"},
        CompositionCase{"M", {"M"}, "m", 3, "呒呣嘸", "m"},
        CompositionCase{"Ji", {"J", "I"}, "ji", 384, nullptr, "ji"},
        CompositionCase{"Zhong", {"Z", "H", "O", "N", "G"}, "zhong", 74, "中重种钟肿众终盅忠仲", "zhong"},
        CompositionCase{"Er", {"E", "R"}, "er", -1, nullptr, "er"},
        CompositionCase{"Shuang", {"S", "H", "U", "A", "N", "G"}, "shuang", -1, nullptr, "shuang"},
        CompositionCase{"Lv", {"L", "V"}, "lv", -1, nullptr, "lv"},
        CompositionCase{"Nv", {"N", "V"}, "nv", -1, nullptr, "nv"},
        CompositionCase{"ZhuIsWholeSyllable", {"Z", "H", "U"}, "zhu", -1, nullptr, "zhu"},
        // Refused letters: the letter is dropped, the earlier list stays.
        CompositionCase{"NgKeepsN", {"N", "G"}, "n", -1, nullptr, "n"},
        CompositionCase{"HmKeepsH", {"H", "M"}, "h", 50, nullptr, nullptr},
        CompositionCase{"LveKeepsLv", {"L", "V", "E"}, "lv", -1, nullptr, "lv"},
        CompositionCase{"SeventhLetterRefused", {"Z", "H", "U", "A", "N", "G", "X"}, "zhuang", 0, "", nullptr}),
    [](const testing::TestParamInfo<CompositionCase>& info) { return std::string(info.param.name); });

TEST(Composition, FirstLettersThatBeginNoSyllableAreNeverAccepted) {
  // Each letter gets a fresh device, so an earlier refusal cannot influence the next one.
  for (const char* letter : {"I", "U", "V"}) {
    Device d;
    d.Keys({"@", letter});
    EXPECT_EQ(d.State().m_nCompositionLen, 0) << letter;
    EXPECT_FALSE(d.State().m_bMenuOpen) << letter;
    EXPECT_EQ(d.Status(), "　汉语全拼:      |  <就绪>");
  }
}

TEST(Composition, ZhMergesTwentyRowsFirstCharactersFirst) {
  const char* rows[] = {"zhan", "zhai", "zha",  "zhang", "zhao", "zhe",  "zhei", "zhen", "zheng", "zhi",
                        "zhong", "zhou", "zhu", "zhua",  "zhuai", "zhuan", "zhuang", "zhui", "zhun", "zhuo"};
  Device d;
  d.Keys({"@", "Z", "H"});
  std::string expected;
  // Rebuilds the merge column by column: pass 0 takes the first character of every row, pass 1 the
  // second, and a row that is too short is skipped. The length is tested before each character, so
  // the list can end in the middle of a pass. The loop ends because the rows hold more than 50
  // characters; zhong alone has 74.
  for (size_t pass = 0; Length(expected) < 50; ++pass)
    for (const char* r : rows)
      if (Length(expected) < 50 && pass < Length(d.Row(r))) expected += Chars(d.Row(r), pass, 1);
  EXPECT_EQ(d.Candidates(), expected);
  EXPECT_EQ(Length(d.Candidates()), 50u);
}

TEST(Composition, ZhuangTypedLetterByLetter) {
  Device d;
  d.Keys({"@", "Z"});
  // A null row marks the step where "zh" is not yet a syllable and the list is merged from many
  // rows; from "zhu" on, each step is a syllable of its own.
  const std::vector<std::pair<const char*, const char*>> steps = {
      {"H", nullptr}, {"U", "zhu"}, {"A", "zhua"}, {"N", "zhuan"}, {"G", "zhuang"}};
  for (const auto& [letter, row] : steps) {
    d.Keys({letter});
    SCOPED_TRACE(letter);
    ASSERT_TRUE(d.State().m_bMenuOpen);
    if (row)
      EXPECT_EQ(d.Candidates(), d.Row(row));
    else  // the merged zh list: zhan, zhai, zha first
      EXPECT_EQ(Chars(d.Candidates(), 0, 3),
                Chars(d.Row("zhan"), 0, 1) + Chars(d.Row("zhai"), 0, 1) + Chars(d.Row("zha"), 0, 1));
  }
  // A seventh letter leaves the composition as it is but closes the list, unlike the refused "g"
  // after "n", which keeps the list open.
  d.Keys({"E"});
  EXPECT_STREQ(d.State().m_szComposition, "zhuang");
  EXPECT_FALSE(d.State().m_bMenuOpen);
}

TEST(Composition, JiHasThirtyNinePages) {
  Device d;
  d.Keys({"@", "J", "I"});
  // While a list is open this key turns the page instead of switching the input mode. 384
  // candidates at ten a page make 38 full pages and one of four, numbered 0 to 38, so the last two
  // of the 40 presses must change nothing.
  for (int i = 0; i < 40; ++i) d.Keys({"@"});
  EXPECT_EQ(d.State().m_nPage, 38);
  // The last page starts at candidate 380 and shows only the four digits that have a character.
  EXPECT_EQ(d.Status(), "　汉语全拼:    ji|1" + Chars(d.Row("ji"), 380, 1) + " 2" + Chars(d.Row("ji"), 381, 1) +
                            " 3" + Chars(d.Row("ji"), 382, 1) + " 4" + Chars(d.Row("ji"), 383, 1) + " ");
}

TEST(Composition, NineAfterTheEightCandidatesOfZeiKeepsTheList) {
  Device d;
  d.Keys({"@", "Z", "E", "I"});
  // The rest depends on this length: digit 9 must lie just past the end and digit 8 on the last
  // candidate.
  ASSERT_EQ(Length(d.Candidates()), 8u);
  const std::string status = d.Status();
  d.Keys({"9"});
  EXPECT_EQ(d.Screen(), "");
  EXPECT_TRUE(d.State().m_bMenuOpen);
  EXPECT_EQ(d.Status(), status);
  d.Keys({"8"});
  EXPECT_EQ(d.Screen(), Chars(d.Row("zei"), 7, 1));
}

TEST(Composition, ZhoStatusLine) {
  Device d;
  d.Keys({"@", "Z", "H", "O"});
  // The composition stands right-aligned in six columns, the length of the longest one accepted.
  // The tenth candidate carries the digit 0.
  EXPECT_EQ(d.Status(), "　汉语全拼:   zho|1周 2中 3洲 4重 5皱 6种 7粥 8钟 9州 0肿 ");
}

// ---- Next characters -----------------------------------------------------------

struct AssociateCase {
  const char* name;
  const char* before;  // UTF-8 text before the caret
  int count;           // 0: no list opens
  const char* begins;
};

void PrintTo(const AssociateCase& c, std::ostream* os) { *os << c.name; }

class Associates : public testing::TestWithParam<AssociateCase> {};

TEST_P(Associates, FollowTheTextBeforeTheCaret) {
  const AssociateCase& c = GetParam();
  Device d;
  d.Keys({"@"});
  // The text goes straight to the screen and not through the keys, so no list opens before the
  // look-up is asked for.
  d.Type(c.before);
  d.Keys({"#", "^"});  // the prefixed space looks the next characters up
  std::string list = d.Candidates();
  EXPECT_EQ(static_cast<int>(Length(list)), c.count);
  EXPECT_EQ(list.rfind(c.begins, 0), 0u) << list;
  EXPECT_EQ(d.State().m_bMenuOpen != 0, c.count > 0);
  // The text must be unchanged: the key asks for a list here and enters no space.
  EXPECT_EQ(d.Screen(), c.before);
}

// Up to three characters before the caret count, which is why 我们中国人 gives the same list as 中国人.
// That list also holds characters that follow 人 alone, such as 道 and 大 in 人道 and 人大. A full stop,
// ASCII text or a line break before the caret opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Tables, Associates,
    testing::Values(AssociateCase{"Zhong", "中", 50, "国方科断毒东等档层部"},
                    AssociateCase{"Zhongguo", "中国", 46, "人队革青政特历妇科银"},
                    AssociateCase{"Zhongguoren", "中国人", 50, "民道大次称材才"},
                    AssociateCase{"OnlyTheLastThreeCount", "我们中国人", 50, "民道大次称材才"},
                    AssociateCase{"Women", "我们", 0, ""}, AssociateCase{"Stop", "。", 0, ""},
                    AssociateCase{"Ascii", "ab", 0, ""}, AssociateCase{"Empty", "", 0, ""},
                    AssociateCase{"LineBreak", "中\r\n", 0, ""}),
    [](const testing::TestParamInfo<AssociateCase>& info) { return std::string(info.param.name); });

TEST(Associates, ResultsHoldNoRepeats) {
  for (const char* before : {"中", "中国", "中国人", "一", "同", "人", "发", "便"}) {
    Device d;
    d.Keys({"@"});
    d.Type(before);
    d.Keys({"#", "^"});
    std::u16string list = gbk::Utf8ToUtf16(d.Candidates());
    // find gives the first position of a character, which equals i only if the character did not
    // occur earlier.
    for (size_t i = 0; i < list.size(); ++i)
      EXPECT_EQ(list.find(list[i]), i) << before << ": " << d.Candidates();
  }
}

TEST(Associates, HeteronymContributesOnce) {
  Device d;
  d.Keys({"@"});
  d.Type("同");
  d.Keys({"#", "^"});
  std::u16string list = gbk::Utf8ToUtf16(d.Candidates());
  // Exactly one is asked for, so losing 行 fails the test as well as offering it twice.
  EXPECT_EQ(std::count(list.begin(), list.end(), u'行'), 1);  // 同行 is stored once per reading
}

TEST(Associates, CommittingYiOffersItsNextCharacters) {
  Device d;
  d.Keys({"@", "Y", "I"});
  ASSERT_EQ(Chars(d.Candidates(), 0, 1), "一");
  d.Keys({"1"});
  EXPECT_EQ(d.Screen(), "一");
  EXPECT_EQ(d.State().m_nCompositionLen, 0);
  // The list opens by itself after the commit; the prefixed space is not needed here.
  EXPECT_EQ(Length(d.Candidates()), 50u);
  EXPECT_EQ(Chars(d.Candidates(), 0, 10), "体瞬双世是事生身色如");
  EXPECT_EQ(d.Status(), "　汉语全拼:      |1体 2瞬 3双 4世 5是 6事 7生 8身 9色 0如 ");
  d.Keys({"1"});  // 一体: the list follows the new text
  EXPECT_EQ(d.Screen(), "一体");
}

TEST(Associates, CommittingInEnglishOpensNoList) {
  Device d;
  // Without a leading "@" the device is still in English. The three presses of it here turn the
  // pages of the punctuation list, and 1 takes the first entry of the page reached.
  d.Keys({"#", "3", "@", "@", "@", "1"});  // Chinese full stop from the punctuation list
  EXPECT_EQ(d.Screen(), "。");
  EXPECT_FALSE(d.State().m_bMenuOpen);
}

TEST(Associates, FollowTheCaretNotTheEndOfText) {
  Device d;
  d.Keys({"@"});
  d.Type("中国人");
  // The selection counts GBK bytes, so the two characters of 中国 end at 4. The 46 candidates
  // expected below belong to 中国; the full text would give 50.
  d.screen.SetSelection(4, 4);  // after 中国
  d.Keys({"#", "^"});
  EXPECT_EQ(Length(d.Candidates()), 46u);
}

}  // namespace
}  // namespace orvane
