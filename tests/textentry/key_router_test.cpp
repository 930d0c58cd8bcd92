/*
 * Drives a KeyRouter through whole key sequences and checks what they leave behind: the screen
 * text, the status line, the router's state and the calls that reach the fake device. Tests build
 * their own Device over the small fixture tables, so no mode, prefix or composition carries over
 * and the expected candidate lists can be worked out by hand. Most input goes through SendKey,
 * where a key's effect depends on the keys before it, so the order within a sequence matters.
 * Paging and bounds tests instead call SetCandidates and then OpenMenu, to get a list of an exact
 * length.
 */
#include "textentry/key_router.h"

#include <gtest/gtest.h>

#include "tests/textentry/router_fixture.h"

namespace orvane {
namespace {

using test::Device;

// ---- Typing: key sequences and the screen text they leave -----------------

struct TypingCase {
  // Becomes the last part of the GoogleTest name, so it must be unique within the suite and hold
  // only letters, digits and underscores.
  const char* name;
  std::vector<const char*> keys;
  const char* screen;  // UTF-8
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name instead
// of dumping the struct.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class Typing : public testing::TestWithParam<TypingCase> {};

// Each case starts on a fresh device in lower-case English, so a sequence must itself contain the
// keys that switch mode, such as "@" for pinyin.
TEST_P(Typing, LeavesScreenText) {
  Device d;
  for (const char* k : GetParam().keys) d.router.SendKey(k);
  EXPECT_EQ(d.Screen(), GetParam().screen);
}

// Two traces. In UpperCaseToggle, "#" "1" turns capitals on, so H gives "H", and the prefixed H is
// inverted to "h". In LineBreakIsDeletedAsOneUnit the screen holds "a\r\nb"; the first "%" removes
// b and the second removes both bytes of the line break, leaving "a".
INSTANTIATE_TEST_SUITE_P(
    Keys, Typing,
    testing::Values(
        TypingCase{"LowerCaseByDefault", {"H", "I"}, "hi"},
        TypingCase{"PrefixInvertsCase", {"#", "H"}, "H"},
        TypingCase{"UpperCaseToggle", {"#", "1", "H", "#", "H"}, "Hh"},
        TypingCase{"OnlyFirstCharacterCounts", {"HELLO", "IX"}, "hi"},
        TypingCase{"LowerCaseLettersDoNothing", {"h", "a", "@", "z", "#", "a"}, ""},
        TypingCase{"DigitsAndSpace", {"1", "0", "^", "9"}, "10 9"},
        TypingCase{"PrefixedEnglishPunctuation", {"#", "0", "#", "6", "#", "7", "#", "8", "#", "9"}, "!,.:?"},
        TypingCase{"PrefixedTwoToFiveInsertNothingInEnglish", {"#", "2", "#", "5", "A"}, "a"},
        TypingCase{"PrefixedSpaceInsertsNothingInEnglish", {"#", "^", "B"}, "b"},
        TypingCase{"LineBreakIsDeletedAsOneUnit", {"A", "#", "%", "B", "%", "%"}, "a"},
        TypingCase{"BackspaceOnEmptyScreen", {"%", "%"}, ""},
        TypingCase{"PrefixedDigitInPinyin", {"@", "#", "2", "5"}, "25"},
        TypingCase{"PinyinLettersNeverReachScreen", {"@", "Z", "H", "#", "^"}, " "},
        TypingCase{"PinyinFullWidthPunctuation",
                   {"@", "#", "6", "#", "7", "#", "8", "#", "9", "#", "0"}, "，。：？！"},
        TypingCase{"PinyinPrefixedLineBreak", {"@", "#", "%"}, "\r\n"},
        TypingCase{"PinyinBackspaceWithoutComposition", {"@", "1", "2", "%"}, "1"},
        TypingCase{"CommittedKeyDoesNothingInEnglish", {"\x01", "A"}, "a"},
        TypingCase{"CursorModeLeftThenOtherKeyLeavesAndTypes", {"A", "B", "#", "#", "M", "H"}, "ahb"},
        TypingCase{"CursorModeHashLeavesWithoutTyping", {"A", "#", "#", "#", "B"}, "ab"},
        TypingCase{"DollarWithOtherCharacterIsInert", {"$X", "$", "A"}, "a"},
        TypingCase{"EmptyKeyIsInert", {"", "A"}, "a"}),
    [](const testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

// ---- State machine ---------------------------------------------------------

TEST(KeyRouter, EqualsClosesInEveryState) {
  struct Setup {
    const char* name;
    std::vector<const char*> keys;
    bool detectionRunning;
  };
  const Setup setups[] = {
      {"idle", {}, false},
      {"menu open", {"#", "@"}, false},
      {"prefix pending", {"#"}, false},
      {"pane shown", {"$F"}, false},
      {"detection running", {}, true},
  };
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.name);
    Device d;
    for (const char* k : s.keys) d.router.SendKey(k);
    // Raised only after the setup keys, because a running detection would drop them.
    d.device.detectionRunning = s.detectionRunning;
    const std::string status = d.Status();
    EXPECT_TRUE(d.router.SendKey("="));  // taken even while a detection runs
    EXPECT_EQ(d.device.closeRequests, 1);
    // The status line shows the prefix mark and the open menu, so an unchanged text means "="
    // neither used up the prefix nor closed the menu.
    EXPECT_EQ(d.Status(), status);
  }
}

// The prefix is set before the detection starts. The dropped keys include another "#" and an "H",
// either of which would have used it up, so the capital H at the end shows that dropped keys leave
// the state alone.
TEST(KeyRouter, KeysAreDroppedWhileDetectionRuns) {
  Device d;
  d.Keys({"#"});
  d.device.detectionRunning = true;
  // Each says it was dropped, so a host can tell (and a recorder leave it out).
  for (const char* key : {"H", "$F", "#", "@"}) EXPECT_FALSE(d.router.SendKey(key)) << key;
  EXPECT_EQ(d.Screen(), "");
  EXPECT_TRUE(d.device.opened.empty());
  EXPECT_TRUE(d.State().m_bShift);  // still pending for the next accepted key
  d.device.detectionRunning = false;
  EXPECT_TRUE(d.router.SendKey("H"));
  EXPECT_EQ(d.Screen(), "H");
}

// A file given to a pane is the pane key with that file chosen in its dialog: the same state
// after it, shown or declined, and the same wait for a running detection.
TEST(KeyRouter, OpenFileIsThePaneKeyWithItsFileGiven) {
  for (const bool accepts : {true, false}) {
    SCOPED_TRACE(accepts ? "shown" : "declined");
    // Two devices get the same keys and differ only in how the pane is opened, so any difference
    // afterwards comes from OpenFile.
    Device byKey, byFile;
    for (Device* d : {&byKey, &byFile}) {
      d->device.paneAccepts = accepts;
      d->Keys({"@", "N", "I"});
    }
    byKey.Keys({"$F"});
    EXPECT_EQ(byFile.router.OpenFile(Pane::kFace, "photo.jpg"), accepts);
    EXPECT_EQ(byFile.device.files, std::vector<std::string>{"photo.jpg"});
    // The pane key passes no file, which the fake device records as an empty string.
    EXPECT_EQ(byKey.device.files, std::vector<std::string>{""});
    EXPECT_EQ(byFile.State().m_bPaneShown, byKey.State().m_bPaneShown);
    EXPECT_EQ(byFile.Status(), byKey.Status());
    // One more key compares what follows as well: with the pane shown, H only closes it, and with
    // the pane declined, H is handled as an ordinary letter.
    byKey.Keys({"H"});
    byFile.Keys({"H"});
    EXPECT_EQ(byFile.Screen(), byKey.Screen());
    EXPECT_EQ(byFile.Status(), byKey.Status());
  }
  // This device would accept a pane, so the false result and the empty list of opened panes both
  // come from the running detection.
  Device busy;
  busy.device.detectionRunning = true;
  EXPECT_FALSE(busy.router.OpenFile(Pane::kVoice, "word.wav"));
  EXPECT_TRUE(busy.device.opened.empty());
}

// The key that closes a pane is used up by closing it: H brings the screen back but types nothing.
TEST(KeyRouter, PaneShownUntilNextKeyWhichDoesNothingElse) {
  Device d;
  d.Keys({"$V"});
  ASSERT_EQ(d.device.opened, std::vector<Pane>{Pane::kVoice});
  EXPECT_TRUE(d.State().m_bPaneShown);
  d.router.SendKey("$Q");  // '$' with another character leaves the pane in place
  EXPECT_TRUE(d.device.paneShown);
  d.Keys({"H"});
  EXPECT_FALSE(d.device.paneShown);
  EXPECT_FALSE(d.State().m_bPaneShown);
  EXPECT_EQ(d.Screen(), "");
  EXPECT_EQ(d.Status(), "　英文小写: <就绪>");
}

TEST(KeyRouter, PaneDoesNotRebuildStatusLineButClosingDoes) {
  Device d;
  // Marker text written straight into the buffer; it survives until the router rebuilds the line,
  // which makes a rebuild visible.
  d.status.SetText("pane text");
  d.Keys({"$F"});
  EXPECT_EQ(d.status.text(), "pane text");
  d.Keys({""});
  EXPECT_EQ(d.Status(), "　英文小写: <就绪>");
}

// With no pane to show, the router carries on as before and rebuilds the line, so the stale text
// must be gone.
TEST(KeyRouter, DeclinedPaneLeavesScreenAndRebuildsStatus) {
  Device d;
  d.device.paneAccepts = false;
  d.status.SetText("stale");
  d.Keys({"$F"});
  EXPECT_FALSE(d.State().m_bPaneShown);
  EXPECT_EQ(d.Status(), "　英文小写: <就绪>");
}

// Neither "$F" nor the key that closes the pane uses up a pending prefix. A only closes the pane,
// and B is the first key to be typed, so it comes out as a capital and clears the prefix.
TEST(KeyRouter, PrefixSurvivesShowingAndClosingAPane) {
  Device d;
  d.Keys({"#", "$F", "A"});
  EXPECT_TRUE(d.State().m_bShift);
  d.Keys({"B"});
  EXPECT_EQ(d.Screen(), "B");
  EXPECT_FALSE(d.State().m_bShift);
}

// The menu here is cursor mode, opened by "#" "#". Keys that type nothing still close it,
// including a lower-case letter, which is not a key of its own.
TEST(KeyRouter, EmptyOrDollarKeyClosesOpenMenuOnly) {
  for (const char* key : {"", "$", "$X", "x"}) {
    SCOPED_TRACE(key);
    Device d;
    d.Keys({"#", "#"});
    ASSERT_TRUE(d.State().m_bMenuOpen);
    d.router.SendKey(key);
    EXPECT_FALSE(d.State().m_bMenuOpen);
    EXPECT_EQ(d.Screen(), "");
  }
}

// Offsets in "a\r\nbc": a is 0, the line break 1 and 2, b 3, c 4, and the end 5. Cursor mode is a
// kind of menu, and it stays open through all of these keys.
TEST(KeyRouter, CursorModeSendsCursorKeys) {
  Device d;
  d.Keys({"A", "#", "%", "B", "C"});  // "a\r\nbc", caret at the end
  d.Keys({"#", "#"});
  ASSERT_EQ(d.State().m_nMenuKind, MenuKind::kCursor);
  d.Keys({"M"});  // Left
  EXPECT_EQ(d.screen.selectionEnd(), 4);
  d.Keys({"L"});  // Up keeps the column, clipped to the shorter line
  EXPECT_EQ(d.screen.selectionEnd(), 1);
  d.Keys({"^"});  // Down
  EXPECT_EQ(d.screen.selectionEnd(), 4);
  d.Keys({"@"});  // Right
  EXPECT_EQ(d.screen.selectionEnd(), 5);
  d.Keys({"Q"});  // PageUp
  EXPECT_EQ(d.screen.selectionEnd(), 1);
  // The caret lands on 4, not back on 5: the column is taken from the clipped position after
  // PageUp, which is 1, and 3 + 1 = 4.
  d.Keys({"A"});  // PageDown
  EXPECT_EQ(d.screen.selectionEnd(), 4);
  EXPECT_TRUE(d.State().m_bMenuOpen);
  EXPECT_EQ(d.Screen(), "a\r\nbc");
}

TEST(KeyRouter, MainMenuEntries) {
  struct Entry {
    const char* key;
    InputMode mode;
    bool menuOpen;
    // Compared only when the menu is still open; in the other rows it is filler.
    MenuKind kind;
    int closes;
  };
  // "3" and "4" replace the main menu with a candidate list and "5" with cursor mode, so the menu
  // stays open under another kind. "7" matches no entry and merely closes the menu.
  const Entry entries[] = {
      {"1", InputMode::kPinyin, false, MenuKind::kMain, 0},      {"2", InputMode::kEnglish, false, MenuKind::kMain, 0},
      {"3", InputMode::kEnglish, true, MenuKind::kCandidates, 0}, {"4", InputMode::kEnglish, true, MenuKind::kCandidates, 0},
      {"5", InputMode::kEnglish, true, MenuKind::kCursor, 0},     {"Q", InputMode::kEnglish, false, MenuKind::kMain, 1},
      {"7", InputMode::kEnglish, false, MenuKind::kMain, 0},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.key);
    Device d;
    d.Keys({"#", "@"});
    ASSERT_TRUE(d.State().m_bMenuOpen);
    ASSERT_EQ(d.State().m_nMenuKind, MenuKind::kMain);
    d.router.SendKey(e.key);
    EXPECT_EQ(d.State().m_nInputMode, e.mode);
    EXPECT_EQ(bool(d.State().m_bMenuOpen), e.menuOpen);
    if (e.menuOpen) {
      EXPECT_EQ(d.State().m_nMenuKind, e.kind);
    }
    EXPECT_EQ(d.device.closeRequests, e.closes);
    EXPECT_FALSE(d.State().m_bShift);
  }
}

// While letters are being composed, "#" cancels them and does not become a prefix. Only the next
// "#", with the composition empty, sets the prefix.
TEST(KeyRouter, HashCancelsCompositionOrStartsPrefixInPinyin) {
  Device d;
  d.Keys({"@", "Z", "H"});
  ASSERT_EQ(d.State().m_nCompositionLen, 2);
  d.Keys({"#"});  // closes the list and empties the composition
  EXPECT_EQ(d.State().m_nCompositionLen, 0);
  EXPECT_FALSE(d.State().m_bMenuOpen);
  EXPECT_FALSE(d.State().m_bShift);
  d.Keys({"#"});
  EXPECT_TRUE(d.State().m_bShift);
}

TEST(KeyRouter, RefusedLetterIsDroppedAndListShownAgainFromPageZero) {
  Device d;
  d.Keys({"@", "Z", "H"});  // merged list of seven rows, two pages
  d.Keys({"@"});            // page 1
  ASSERT_EQ(d.State().m_nPage, 1);
  d.Keys({"X"});  // closes the list; "zhx" begins nothing, so "zh" is matched again
  EXPECT_STREQ(d.State().m_szComposition, "zh");
  EXPECT_TRUE(d.State().m_bMenuOpen);
  EXPECT_EQ(d.State().m_nPage, 0);
  d.Keys({"O", "N", "G"});
  EXPECT_STREQ(d.State().m_szComposition, "zhong");
  // Backspace takes off the last letter and matches again. Only "zhong" begins with "zhon", so its
  // row is listed unmerged, in table order.
  d.Keys({"%"});
  EXPECT_STREQ(d.State().m_szComposition, "zhon");
  EXPECT_EQ(d.Status(), "　汉语全拼:  zhon|1中 2重 3种 4钟 5肿 ");
}

// A composition holds six letters at most. Unlike a refused letter, the seventh does not cause the
// old composition to be matched again, so the status line reports no candidates although "zhuang"
// has some.
TEST(KeyRouter, SeventhLetterClosesListAndKeepsComposition) {
  Device d;
  d.Keys({"@", "Z", "H", "U", "A", "N", "G"});
  ASSERT_STREQ(d.State().m_szComposition, "zhuang");
  ASSERT_TRUE(d.State().m_bMenuOpen);
  d.Keys({"E"});
  EXPECT_STREQ(d.State().m_szComposition, "zhuang");
  EXPECT_FALSE(d.State().m_bMenuOpen);
  EXPECT_EQ(d.Status(), "　汉语全拼:zhuang|  <没有候选汉字>");
}

TEST(KeyRouter, ChoosingCandidateCommitsAndOffersNextCharacters) {
  Device d;
  d.Keys({"@", "Z", "H", "O", "N", "G", "1"});
  EXPECT_EQ(d.Screen(), "中");
  EXPECT_EQ(d.State().m_nCompositionLen, 0);
  // The search hits 中心 first, then 中国 before it; 中国人 and 中国人民 add
  // only duplicates.
  ASSERT_TRUE(d.State().m_bMenuOpen);
  EXPECT_EQ(d.Status(), "　汉语全拼:      |1心 2国 ");
  d.Keys({"2"});
  EXPECT_EQ(d.Screen(), "中国");
  EXPECT_EQ(d.Status(), "　汉语全拼:      |1人 ");
  // The first "1" takes 人, offered by the three-character word. The list that opens next offers 民
  // from the four-character word, and the second "1" takes it.
  d.Keys({"1", "1"});
  EXPECT_EQ(d.Screen(), "中国人民");
  EXPECT_FALSE(d.State().m_bMenuOpen);  // nothing follows 民
}

// A syllable typed in full matches its own row alone. Had "zhuang" been merged in, the list would
// hold four characters and "3" would choose one.
TEST(KeyRouter, DigitBeyondTheListDoesNothing) {
  Device d;
  d.Keys({"@", "Z", "H", "U", "A", "3", "0"});  // "zhua" has one entry
  EXPECT_EQ(d.Screen(), "");
  EXPECT_TRUE(d.State().m_bMenuOpen);
}

// The digits at either side of the last candidate, on the first page and on a later one.
struct ChoiceCase {
  const char* name;
  int count;
  // Counted from zero, ten candidates to a page.
  int page;
  // "1" to "9" stand for the first nine candidates on the page and "0" for the tenth.
  const char* digit;
  bool chosen;  // the candidate goes on the screen and the list closes
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class CandidateChoice : public testing::TestWithParam<ChoiceCase> {};

// The device stays in English, where a choice inserts the character and closes the list. In pinyin
// a look-up would follow and could open a new list, which would blur the check on the menu.
TEST_P(CandidateChoice, TakesOnlyADigitWithACandidate) {
  const ChoiceCase& c = GetParam();
  Device d;
  std::u16string list(static_cast<size_t>(c.count), u'字');
  d.router.SetCandidates(list.data(), c.count, PageWrap::kStop, c.page);
  d.router.OpenMenu(MenuKind::kCandidates);
  const std::string status = d.Status();
  d.router.SendKey(c.digit);
  EXPECT_EQ(d.Screen(), c.chosen ? "字" : "");
  EXPECT_EQ(bool(d.State().m_bMenuOpen), !c.chosen);
  if (!c.chosen) {
    EXPECT_EQ(d.Status(), status);
  }
}

// The index chosen is page * 10 + digit - 1, with "0" counted as 10. Of 16 candidates, "6" on page
// 1 gives 15, the last one, and "7" gives 16, one past the end. Page 2 of 20 candidates starts at
// index 20, so no digit there has a candidate.
INSTANTIATE_TEST_SUITE_P(
    Bounds, CandidateChoice,
    testing::Values(ChoiceCase{"LastOfEight", 8, 0, "8", true}, ChoiceCase{"PastTheLastOfEight", 8, 0, "9", false},
                    ChoiceCase{"TenthOfTen", 10, 0, "0", true},
                    ChoiceCase{"LastOnASecondPage", 16, 1, "6", true},
                    ChoiceCase{"PastTheLastOnASecondPage", 16, 1, "7", false},
                    ChoiceCase{"TenthOnAFullSecondPage", 20, 1, "0", true},
                    ChoiceCase{"AnyDigitOnAnEmptyThirdPage", 20, 2, "1", false}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST(KeyRouter, ChoosingInEnglishInsertsAndClosesWithoutLookup) {
  Device d;
  d.Keys({"#", "3", "2"});
  EXPECT_EQ(d.Screen(), ".");
  EXPECT_FALSE(d.State().m_bMenuOpen);
  d.Keys({"#", "4", "@", "1"});
  EXPECT_EQ(d.Screen(), ".∩");
}

// The first "#" only closes the open list and sets no prefix. The look-up that follows therefore
// starts from the 中 already on the screen and must give the same list as right after the choice.
TEST(KeyRouter, PrefixedSpaceLooksUpNextCharactersInPinyin) {
  Device d;
  d.Keys({"@", "Z", "H", "O", "N", "G", "1", "#"});  // commit 中, close its next-character list
  ASSERT_FALSE(d.State().m_bMenuOpen);
  d.Keys({"#", "^"});
  EXPECT_TRUE(d.State().m_bMenuOpen);
  EXPECT_EQ(d.Status(), "　汉语全拼:      |1心 2国 ");
}

// ---- Paging ------------------------------------------------------------------

TEST(KeyRouter, PunctuationPagingWraps) {
  // The punctuation list has five pages, 0 to 4; "@" pages forward and "^" back, and both wrap
  // round.
  Device d;
  d.Keys({"@", "#", "3"});
  EXPECT_EQ(d.State().m_nPage, 3);  // Chinese punctuation first in pinyin mode
  d.Keys({"@"});
  EXPECT_EQ(d.State().m_nPage, 4);
  d.Keys({"@"});
  EXPECT_EQ(d.State().m_nPage, 0);
  d.Keys({"^"});
  EXPECT_EQ(d.State().m_nPage, 4);
}

TEST(KeyRouter, NonWrappingListStopsAtBothEnds) {
  Device d;
  std::u16string sixteen(16, u'字');
  // No wrap is given, so the default applies, which stops at the ends. Sixteen candidates make
  // pages 0 and 1.
  d.router.SetCandidates(sixteen.data(), 16);
  d.router.OpenMenu(MenuKind::kCandidates);
  d.Keys({"^"});
  EXPECT_EQ(d.State().m_nPage, 0);
  d.Keys({"@", "@"});
  EXPECT_EQ(d.State().m_nPage, 1);
  d.Keys({"^", "^"});
  EXPECT_EQ(d.State().m_nPage, 0);
}

// Twenty candidates fill exactly two pages. A page count of 20 / 10 + 1 would add an empty third
// page, so the second "@" has to stay on page 1 or wrap to 0.
TEST(KeyRouter, PagingStopsAtTheLastPageOfAListOfWholePages) {
  for (PageWrap wrap : {PageWrap::kStop, PageWrap::kWrap}) {
    Device d;
    std::u16string twenty(20, u'字');
    d.router.SetCandidates(twenty.data(), 20, wrap);
    d.router.OpenMenu(MenuKind::kCandidates);
    d.Keys({"@"});
    ASSERT_EQ(d.State().m_nPage, 1);
    d.Keys({"@"});  // no empty third page
    EXPECT_EQ(d.State().m_nPage, wrap == PageWrap::kWrap ? 0 : 1);
  }
}

TEST(KeyRouter, WrappingBackFromPageZeroGoesToLastFullPage) {
  // The last page is (count - 1) / 10: 39 / 10 = 3, 42 / 10 = 4 and 49 / 10 = 4. With 43
  // candidates that page holds only three.
  for (auto [count, last] : {std::pair{40, 3}, std::pair{43, 4}, std::pair{50, 4}}) {
    SCOPED_TRACE(count);
    Device d;
    std::u16string list(static_cast<size_t>(count), u'字');
    d.router.SetCandidates(list.data(), count, PageWrap::kWrap);
    d.router.OpenMenu(MenuKind::kCandidates);
    d.Keys({"^"});
    EXPECT_EQ(d.State().m_nPage, last);
  }
}

// SetInputMode is called directly, with a candidate list open. It empties the composition but
// leaves closing the menu to the caller.
TEST(KeyRouter, ModeSwitchEmptiesCompositionButKeepsMenu) {
  Device d;
  d.Keys({"@", "Z", "H"});
  d.router.SetInputMode(InputMode::kEnglish);
  EXPECT_EQ(d.State().m_nCompositionLen, 0);
  EXPECT_TRUE(d.State().m_bMenuOpen);
}

}  // namespace
}  // namespace orvane
