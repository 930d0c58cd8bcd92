// The status line: the device's only display of its text-entry state.

#include "textentry/candidate_tables.h"
#include "codepage/gbk.h"
#include "textentry/key_router.h"

namespace orvane {
namespace {

// The line is assembled in UTF-16 and converted to GBK once.
constexpr std::u16string_view kMarkShift = u"\u25B3";       // △
// A full-width blank, as wide as the shift mark, so the text after it stays put when shift
// changes.
constexpr std::u16string_view kMarkNone = u"\u3000";        // ideographic space
constexpr std::u16string_view kEnglishLower = u"英文小写";
constexpr std::u16string_view kEnglishUpper = u"英文大写";
constexpr std::u16string_view kPinyin = u"汉语全拼";
constexpr std::u16string_view kIdleEnglish = u" <就绪>";
// Six blanks stand where the composition's letters would, keeping the bar in its column.
constexpr std::u16string_view kIdlePinyinEmpty = u"      |  <就绪>";
constexpr std::u16string_view kNoCandidates = u"|  <没有候选汉字>";
constexpr std::u16string_view kCursorMenu = u"正在移动光标...";
constexpr std::u16string_view kMainMenu = u"  1.中文输入 2.英文输入 3.标点符号 4.特殊字符 5.移动光标";
// Seven blanks: the six composition columns and the bar, so menu text starts in the same column in
// both modes.
constexpr std::u16string_view kEnglishMenuGap = u"       ";

// "%6s": the composition right-aligned in as many columns as it can have letters.
void AppendComposition(std::u16string& line, const char* composition) {
  // "zh" gets four blanks in front. Longer text is not cut, only left without padding.
  constexpr size_t kColumns = kMaxCompositionLen;
  std::u16string letters;
  for (const char* p = composition; *p; ++p) letters.push_back(static_cast<unsigned char>(*p));
  if (letters.size() < kColumns) line.append(kColumns - letters.size(), u' ');
  line.append(letters);
}

// Lists the current page's candidates. With 23 candidates, page 2 shows entries 20 to 22 under the
// digits 1 to 3; a page past the end gives empty text. The count is tested before the list is
// read, so a null list with a count of 0 is never touched. The punctuation table is recognised by
// its address, not its contents.
std::u16string PageText(const KeyRouterState& s) {
  std::u16string text;
  // The ASCII punctuation is spaced wider than the full-width characters.
  const bool widePad = s.m_pCandidates == kPunctuationTable && s.m_nPage < kChinesePunctuationPage;
  for (int j = 1; j <= kPageSize; ++j) {
    const int index = kPageSize * s.m_nPage + j - 1;
    if (index >= s.m_nCandidateCount) break;
    // Numbered 1 ... 9, then 0 for the tenth.
    text.push_back(static_cast<char16_t>(u'0' + j % kPageSize));
    text.push_back(s.m_pCandidates[index]);
    text.append(widePad ? u"  " : u" ");
  }
  return text;
}

}  // namespace

// Builds the line from m_state alone and changes nothing. The main menu replaces the whole line;
// otherwise the shift mark, the mode and a colon come first.
std::string KeyRouter::StatusLineText() const {
  const KeyRouterState& s = m_state;
  std::u16string line;
  if (s.m_bMenuOpen && s.m_nMenuKind == MenuKind::kMain) return gbk::FromUtf16(kMainMenu);

  line.append(s.m_bShift ? kMarkShift : kMarkNone);
  if (s.m_nInputMode == InputMode::kPinyin)
    line.append(kPinyin);
  else
    line.append(s.m_bUpperCase ? kEnglishUpper : kEnglishLower);
  line.push_back(u':');

  // m_nMenuKind counts only while a menu is open. Letters typed with no menu open are shown as
  // having no candidates.
  if (!s.m_bMenuOpen) {
    if (s.m_nInputMode != InputMode::kPinyin) {
      line.append(kIdleEnglish);
    } else if (s.m_nCompositionLen == 0) {
      line.append(kIdlePinyinEmpty);
    } else {
      AppendComposition(line, s.m_szComposition);
      line.append(kNoCandidates);
    }
    return gbk::FromUtf16(line);
  }

  if (s.m_nInputMode == InputMode::kPinyin) {
    AppendComposition(line, s.m_szComposition);
    line.push_back(u'|');
  } else {
    line.append(kEnglishMenuGap);
  }
  if (s.m_nMenuKind == MenuKind::kCursor)
    line.append(kCursorMenu);
  else
    line.append(PageText(s));
  return gbk::FromUtf16(line);
}

void KeyRouter::UpdateStatusLine() { m_status.SetText(StatusLineText()); }

}  // namespace orvane
