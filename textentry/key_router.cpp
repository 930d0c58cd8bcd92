/*
 * Turns one key code at a time into screen edits, menu changes or device calls. SendKey filters
 * each key in a fixed order (close, running detection, panes, prefix) and what remains goes to the
 * handler of the open menu or, with none open, of the input mode. The handlers share m_state,
 * whose candidate list is a pointer into a fixed table, a syllable row or the state's own buffer.
 * Committing a candidate sends a further key through SendKey, which is how pinyin mode goes on to
 * offer the characters that may follow.
 */
#include "textentry/key_router.h"

#include "textentry/candidate_tables.h"
#include "codepage/gbk.h"
#include "textentry/word_lookup.h"

namespace orvane {
namespace {

bool IsUpperLetter(char ch) { return ch >= 'A' && ch <= 'Z'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
char ToLower(char upperLetter) { return static_cast<char>(upperLetter - 'A' + 'a'); }

// How much of the text before the caret the next-character lookup reads: three GBK characters.
constexpr int kLookupBytes = 6;

// Counts UTF-16 units up to the NUL; `s` must not be null.
int U16Length(const char16_t* s) {
  int n = 0;
  while (s[n]) ++n;
  return n;
}

}  // namespace

KeyRouter::KeyRouter(TextTarget& screen, TextTarget& status, DeviceServices& device,
                     const InputTables& tables)
    : m_screen(screen),
      m_status(status),
      m_device(device),
      // Shared without an owner: the caller keeps the tables.
      m_tables(std::shared_ptr<void>(), &tables),
      m_syllables(tables.syllables) {
  // The argument is a copy, so SetTables can move it into m_tables without moving the member onto
  // itself.
  SetTables(m_tables);
}

// The index and the lengths both use row numbers of the new table, so they are rebuilt together.
// The candidate list and m_listOwner are left alone, which keeps an open list readable.
void KeyRouter::SetTables(std::shared_ptr<const InputTables> tables) {
  m_tables = std::move(tables);
  // Reached through the member, since the move has left the parameter empty.
  const SyllableTable& syllables = m_tables->syllables;
  m_syllables = SyllableIndex(syllables);
  m_syllableLengths.resize(syllables.rows);
  for (int i = 0; i < syllables.rows; ++i) m_syllableLengths[i] = U16Length(syllables.values[i]);
}

bool KeyRouter::SendKey(std::string_view key) {
  // An empty key counts as '\0': it still closes a shown pane or an open cursor or candidate menu.
  const char ch = key.empty() ? '\0' : key[0];
  if (ch == '=') {
    m_device.RequestClose();
    return true;
  }
  if (m_device.IsDetectionRunning()) return false;
  // Both return true only when they used the key up. OnPrefixKey then clears the prefix itself,
  // because ClearPrefix below is not reached.
  if (OnPaneKey(key) || OnPrefixKey(ch)) return true;
  DispatchKey(ch);
  // The prefix applies to one key only.
  ClearPrefix();
  return true;
}

bool KeyRouter::OnPaneKey(std::string_view key) {
  if (key.starts_with('$')) {
    const char second = key.size() > 1 ? key[1] : '\0';
    if (second == 'F') {
      ShowPane(Pane::kFace);
      return true;
    }
    if (second == 'V') {
      ShowPane(Pane::kVoice);
      return true;
    }
    return false;
  }
  // Any other key returns from a shown pane to the screen, and does nothing else.
  if (m_state.m_bPaneShown) {
    ClosePane();
    return true;
  }
  return false;
}

// With a menu open, '#' belongs to the menu. A prefixed key that opens nothing returns false with
// m_bShift still set, so that the mode handler sees it: '#' then '7' in English mode reaches
// OnEnglishKey, which inserts a full stop, and SendKey clears the prefix afterwards.
bool KeyRouter::OnPrefixKey(char ch) {
  if (m_state.m_bMenuOpen) return false;
  if (!m_state.m_bShift) {
    // While pinyin is being composed, '#' clears the composition instead.
    if (ch != '#' || (m_state.m_nInputMode == InputMode::kPinyin && m_state.m_nCompositionLen != 0)) return false;
    m_state.m_bShift = 1;
    UpdateStatusLine();
    return true;
  }
  switch (ch) {
    case '#': OpenMenu(MenuKind::kCursor); break;
    case '3': OpenPunctuation(); break;
    case '4': OpenSymbols(); break;
    case '@': OpenMenu(MenuKind::kMain); break;
    default: return false;
  }
  ClearPrefix();
  return true;
}

// Runs two rounds at most: a handler passes a key on only after closing its menu, and the input
// mode handlers always report it handled. While pinyin candidates show, the next letter closes the
// list in the first round and joins the composition in the second.
void KeyRouter::DispatchKey(char ch) {
  KeyOutcome outcome;
  do {
    if (m_state.m_bMenuOpen) {
      switch (m_state.m_nMenuKind) {
        case MenuKind::kCursor: outcome = OnCursorKey(ch); break;
        case MenuKind::kMain: outcome = OnMainMenuKey(ch); break;
        default: outcome = OnCandidateKey(ch); break;
      }
    } else {
      outcome = m_state.m_nInputMode == InputMode::kPinyin ? OnPinyinKey(ch) : OnEnglishKey(ch);
    }
  } while (outcome == KeyOutcome::kPassedOn);
}

void KeyRouter::ClearPrefix() {
  if (!m_state.m_bShift) return;
  m_state.m_bShift = 0;
  UpdateStatusLine();
}

bool KeyRouter::OpenFile(Pane which, const std::string& file) {
  // This call does not come through SendKey, so it needs its own check.
  if (m_device.IsDetectionRunning()) return false;
  return ShowPane(which, file);
}

bool KeyRouter::ShowPane(Pane which, const std::optional<std::string>& file) {
  // Set before the pane is asked, because ClosePane does nothing while the flag is 0 and a refusal
  // must bring the screen back.
  m_state.m_bPaneShown = 1;
  if (m_device.OpenPane(which, file)) return true;
  ClosePane();
  return false;
}

void KeyRouter::ClosePane() {
  if (!m_state.m_bPaneShown) return;
  m_device.ShowScreen();
  m_state.m_bPaneShown = 0;
  UpdateStatusLine();
}

void KeyRouter::OpenMenu(MenuKind kind) {
  m_state.m_bMenuOpen = 1;
  m_state.m_nMenuKind = kind;
  UpdateStatusLine();
}

void KeyRouter::CloseMenu(MenuExit exit) {
  // Cleared before the committed key is sent, so that the key reaches the input mode and not the
  // menu just closed. That key may open a new list, so a menu can be open again when this returns.
  m_state.m_bMenuOpen = 0;
  if (exit == MenuExit::kCommitted) {
    const char key[2] = {kKeyCommitted, '\0'};
    SendKey(std::string_view(key, 1));
  }
  UpdateStatusLine();
}

void KeyRouter::SetInputMode(InputMode mode) {
  m_state.m_nInputMode = mode;
  EmptyComposition();
  UpdateStatusLine();
}

// Keeps the pointer, not a copy: `list` must stay valid while it shows. The owner of the former
// list is dropped here, so a caller whose list lies in a table's row sets m_listOwner after this
// call.
void KeyRouter::SetCandidates(const char16_t* list, int count, PageWrap wrap, int page) {
  m_listOwner.reset();
  m_state.m_pCandidates = list;
  m_state.m_nCandidateCount = count;
  m_state.m_bWrapPages = wrap == PageWrap::kWrap ? 1 : 0;
  m_state.m_nPage = page;
}

// Leaves the status line to the caller.
void KeyRouter::EmptyComposition() {
  m_state.m_nCompositionLen = 0;
  m_state.m_szComposition[0] = '\0';
}

void KeyRouter::OpenPunctuation() {
  // Pinyin opens the list at its Chinese punctuation.
  const int page = m_state.m_nInputMode == InputMode::kPinyin ? kChinesePunctuationPage : 0;
  SetCandidates(kPunctuationTable, kPunctuationCount, PageWrap::kWrap, page);
  OpenMenu(MenuKind::kCandidates);
}

void KeyRouter::OpenSymbols() {
  SetCandidates(kSymbolTable, kSymbolCount);
  OpenMenu(MenuKind::kCandidates);
}

// Movement keys leave the menu open so that they can be repeated. Another key closes it and then
// acts as usual, except '#', which only closes it.
KeyRouter::KeyOutcome KeyRouter::OnCursorKey(char ch) {
  switch (ch) {
    case 'Q': m_screen.SendCursorKey(CursorKey::kPageUp); return KeyOutcome::kHandled;
    case 'A': m_screen.SendCursorKey(CursorKey::kPageDown); return KeyOutcome::kHandled;
    case 'M': m_screen.SendCursorKey(CursorKey::kLeft); return KeyOutcome::kHandled;
    case 'L': m_screen.SendCursorKey(CursorKey::kUp); return KeyOutcome::kHandled;
    case '@': m_screen.SendCursorKey(CursorKey::kRight); return KeyOutcome::kHandled;
    case '^': m_screen.SendCursorKey(CursorKey::kDown); return KeyOutcome::kHandled;
    case '#': CloseMenu(MenuExit::kCancelled); return KeyOutcome::kHandled;
    default: CloseMenu(MenuExit::kCancelled); return KeyOutcome::kPassedOn;
  }
}

KeyRouter::KeyOutcome KeyRouter::OnMainMenuKey(char ch) {
  // Closed first, since a choice may open another menu that a later close would shut again.
  CloseMenu(MenuExit::kCancelled);
  switch (ch) {
    case '1': SetInputMode(InputMode::kPinyin); break;
    case '2': SetInputMode(InputMode::kEnglish); break;
    case '3': OpenPunctuation(); break;
    case '4': OpenSymbols(); break;
    case '5': OpenMenu(MenuKind::kCursor); break;
    case 'Q': m_device.RequestClose(); break;
    default: UpdateStatusLine(); break;
  }
  return KeyOutcome::kHandled;
}

KeyRouter::KeyOutcome KeyRouter::OnCandidateKey(char ch) {
  KeyRouterState& s = m_state;
  if (IsDigit(ch)) {
    // '0' is the tenth key of a page.
    const int i = ch == '0' ? kPageSize - 1 : ch - '1';
    // With ten to a page, '3' on page 2 gives 10 * 2 + 2 = 22. A key beyond the end of the list is
    // used up and the menu stays open.
    const int index = kPageSize * s.m_nPage + i;
    if (index < s.m_nCandidateCount) {
      // Inserted before the menu closes, because the look-up that the commit starts in pinyin mode
      // reads the text before the caret and must find this character there.
      Insert(gbk::FromUtf16(std::u16string_view(&s.m_pCandidates[index], 1)));
      CloseMenu(MenuExit::kCommitted);
    }
    return KeyOutcome::kHandled;
  }
  switch (ch) {
    case '#':
      EmptyComposition();
      CloseMenu(MenuExit::kCancelled);
      return KeyOutcome::kHandled;
    case '@':
      // A next page exists if its first index is inside the list: of 25 candidates, page 1 may
      // advance (20 < 25), page 2 may not (30).
      if (kPageSize * (s.m_nPage + 1) < s.m_nCandidateCount) {
        ++s.m_nPage;
        UpdateStatusLine();
      } else if (s.m_bWrapPages) {
        s.m_nPage = 0;
        UpdateStatusLine();
      }
      return KeyOutcome::kHandled;
    case '^':
      if (s.m_nPage == 0) {
        if (s.m_bWrapPages) {
          // The last page, counted from 0: 25 candidates give 2, while 20 fill their pages exactly
          // and give 2 - 1 = 1.
          s.m_nPage = s.m_nCandidateCount / kPageSize - (s.m_nCandidateCount % kPageSize == 0 ? 1 : 0);
          UpdateStatusLine();
        }
      } else if (s.m_nPage > 0) {
        --s.m_nPage;
        UpdateStatusLine();
      }
      return KeyOutcome::kHandled;
    default:
      // This is also how letters and '%' get back to the composition while its candidates show.
      CloseMenu(MenuExit::kCancelled);
      return KeyOutcome::kPassedOn;
  }
}

KeyRouter::KeyOutcome KeyRouter::OnEnglishKey(char ch) {
  const bool shifted = m_state.m_bShift != 0;
  // English mode offers nothing after a committed candidate.
  if (ch == kKeyCommitted) return KeyOutcome::kHandled;
  if (IsUpperLetter(ch)) {
    // The prefix inverts the case the mode would give.
    bool upper = (m_state.m_bUpperCase != 0) != shifted;
    char letter = upper ? ch : ToLower(ch);
    Insert(std::string_view(&letter, 1));
    return KeyOutcome::kHandled;
  }
  if (!shifted) {
    if (IsDigit(ch)) {
      Insert(std::string_view(&ch, 1));
    } else if (ch == '%') {
      m_screen.Backspace();
    } else if (ch == '@') {
      SetInputMode(InputMode::kPinyin);
    } else if (ch == '^') {
      Insert(" ");
    }
    return KeyOutcome::kHandled;
  }
  switch (ch) {
    case '0': Insert("!"); break;
    case '1':
      // Stays in force until toggled again, unlike the prefix, which lasts for one key.
      m_state.m_bUpperCase = !m_state.m_bUpperCase;
      UpdateStatusLine();
      break;
    case '6': Insert(","); break;
    case '7': Insert("."); break;
    case '8': Insert(":"); break;
    case '9': Insert("?"); break;
    case '%': Insert("\r\n"); break;
    default: break;
  }
  return KeyOutcome::kHandled;
}

KeyRouter::KeyOutcome KeyRouter::OnPinyinKey(char ch) {
  KeyRouterState& s = m_state;
  if (ch == kKeyCommitted) {
    // The chosen character has replaced the typed syllable, so the next letter starts a new one.
    EmptyComposition();
    LookupAssociates();
    return KeyOutcome::kHandled;
  }
  // Keys without a case here fall through to their unprefixed meaning: a prefixed letter is still
  // composed and '1' is still inserted.
  if (s.m_bShift) {
    // Full-width punctuation in GBK.
    switch (ch) {
      case '%': Insert("\r\n"); return KeyOutcome::kHandled;
      case '6': Insert("\xA3\xAC"); return KeyOutcome::kHandled;  // ，
      case '7': Insert("\xA1\xA3"); return KeyOutcome::kHandled;  // 。
      case '8': Insert("\xA3\xBA"); return KeyOutcome::kHandled;  // ：
      case '9': Insert("\xA3\xBF"); return KeyOutcome::kHandled;  // ？
      case '0': Insert("\xA3\xA1"); return KeyOutcome::kHandled;  // ！
      case '^': LookupAssociates(); return KeyOutcome::kHandled;
      default: break;
    }
  }
  if (IsDigit(ch)) {
    Insert(std::string_view(&ch, 1));
  } else if (IsUpperLetter(ch)) {
    // A letter beyond the limit is dropped. The terminator is written after the last letter, so
    // the buffer needs one place more than kMaxCompositionLen.
    if (s.m_nCompositionLen == kMaxCompositionLen) return KeyOutcome::kHandled;
    s.m_szComposition[s.m_nCompositionLen++] = ToLower(ch);
    s.m_szComposition[s.m_nCompositionLen] = '\0';
    // Takes letters off the end until the rest matches: if "nix" finds no row, the x goes and "ni"
    // is matched again, which reopens its list. It stops at the latest when nothing is left, as
    // MatchComposition accepts an empty composition.
    while (!MatchComposition()) {
      s.m_szComposition[--s.m_nCompositionLen] = '\0';
    }
  } else if (ch == '#') {
    if (s.m_nCompositionLen != 0) EmptyComposition();
    UpdateStatusLine();
  } else if (ch == '%') {
    if (s.m_nCompositionLen != 0) {
      s.m_szComposition[--s.m_nCompositionLen] = '\0';
      // With the same tables the shorter text has matched before, when it was typed, so no
      // shortening loop is needed.
      MatchComposition();
    } else {
      m_screen.Backspace();
    }
  } else if (ch == '@') {
    SetInputMode(InputMode::kEnglish);
  } else if (ch == '^') {
    Insert(" ");
  }
  return KeyOutcome::kHandled;
}

// Returns false only when no syllable fits, and then leaves the list, the menu and the status line
// as they were.
bool KeyRouter::MatchComposition() {
  KeyRouterState& s = m_state;
  if (s.m_nCompositionLen == 0 || s.m_szComposition[0] == '\0') {
    UpdateStatusLine();
    return true;
  }
  const int* rows = m_syllables.Search(s.m_szComposition);
  if (!rows) return false;
  const SyllableTable& table = m_tables->syllables;
  // A 0 ends the result list, but in first place it is the table's row 0. So {0, 0} is one row and
  // {5, 9, 0} is two, and row 0 can only be given first.
  if (rows[1] == 0) {
    // A single row is shown in place, at its full length, without the buffer's limit.
    SetCandidates(table.values[rows[0]], m_syllableLengths[rows[0]]);
    // Must follow SetCandidates, which resets the owner. It keeps the row alive if SetTables
    // replaces the tables while the list shows.
    m_listOwner = m_tables;
  } else {
    // Merge: the first character of every row in result order, then the
    // second of every row, and so on, up to the buffer's 50 characters.
    int rowCount = 0;
    while (rows[rowCount] != 0 || rowCount == 0) ++rowCount;
    // How many characters each row has given so far. Rows "ab", "c" and "def" merge to "acdbef"; a
    // row that runs out is passed over, and a round that adds nothing ends the merge.
    int taken[SyllableIndex::kMaxResults] = {};
    int collected = 0;
    bool appended = true;
    while (appended && collected < kCandidateBufLen) {
      appended = false;
      for (int r = 0; r < rowCount && collected < kCandidateBufLen; ++r) {
        int row = rows[r];
        if (taken[r] < m_syllableLengths[row]) {
          s.m_wszCandidateBuf[collected++] = table.values[row][taken[r]++];
          appended = true;
        }
      }
    }
    SetCandidates(s.m_wszCandidateBuf, collected);
  }
  OpenMenu(MenuKind::kCandidates);
  UpdateStatusLine();
  return true;
}

void KeyRouter::LookupAssociates() {
  KeyRouterState& s = m_state;
  // Six bytes are three GBK characters but up to six ASCII ones, so `a` may exceed 3.
  std::u16string t = gbk::ToUtf16(m_screen.ReadBeforeCaret(kLookupBytes));
  const int a = static_cast<int>(t.size());
  int c = 0;
  auto step = [&](int n, const WordTable& table) {
    // The last n characters of the text: with a = 3 and n = 2 the key starts at index 1.
    const char16_t* key = t.data() + (a - n);
    int written = LookupNext(n, key, table, s.m_wszCandidateBuf + c, kCandidateBufLen - c);
    int removed = RemoveDuplicates(s.m_wszCandidateBuf, c, written);
    // Only the new entries left after removing duplicates count, and the next step writes right
    // behind them.
    c += written - removed;
  };
  // The longest context goes first, so its matches lead the list and get room in the buffer before
  // those of shorter ones.
  if (a >= 3) step(3, m_tables->words4);
  if (a >= 2) {
    step(2, m_tables->words3);
    step(2, m_tables->words4);
  }
  if (a >= 1) {
    step(1, m_tables->words2);
    step(1, m_tables->words3);
    step(1, m_tables->words4);
  }
  // With no match, or no text before the caret, no menu opens and the next key goes to the input
  // mode.
  if (c > 0) {
    SetCandidates(s.m_wszCandidateBuf, c);
    OpenMenu(MenuKind::kCandidates);
  }
}

}  // namespace orvane
