#include "textentry/key_router.h"

#include "textentry/candidate_tables.h"
#include "codepage/gbk.h"
#include "textentry/word_lookup.h"

namespace orvane {
namespace {

bool IsUpperLetter(char ch) { return ch >= 'A' && ch <= 'Z'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

int U16Length(const char16_t* s) {
  int n = 0;
  while (s[n]) ++n;
  return n;
}

}  // namespace

KeyRouter::KeyRouter(TextTarget& screen, TextTarget& status, DeviceServices& device,
                     const InputTables& tables)
    : screen_(screen),
      status_(status),
      device_(device),
      syllables_(tables.syllables),
      syllableLen_(tables.syllables.rows),
      tables_(tables) {
  for (int i = 0; i < tables.syllables.rows; ++i) syllableLen_[i] = U16Length(tables.syllables.values[i]);
}

void KeyRouter::SendKey(std::string_view key) {
  const char ch = key.empty() ? '\0' : key[0];
  if (ch == '=') {
    device_.RequestClose();
    return;
  }
  if (device_.IsDetectionRunning()) return;
  if (OnPaneKey(key) || OnPrefixKey(ch)) return;
  DispatchKey(ch);
  // The prefix applies to one key only.
  ClearPrefix();
}

bool KeyRouter::OnPaneKey(std::string_view key) {
  if (key.starts_with('$')) {
    const char second = key.size() > 1 ? key[1] : '\0';
    if (second == 'F') {
      ShowPane(Pane::Face);
      return true;
    }
    if (second == 'V') {
      ShowPane(Pane::Voice);
      return true;
    }
    return false;
  }
  // Any other key returns from a shown pane to the screen, and does nothing else.
  if (state_.m_bPaneShown) {
    ClosePane();
    return true;
  }
  return false;
}

bool KeyRouter::OnPrefixKey(char ch) {
  if (state_.m_bMenuOpen) return false;
  if (!state_.m_bShift) {
    // While pinyin is being composed, '#' clears the composition instead.
    if (ch != '#' || (state_.m_nInputMode == ModePinyin && state_.m_nCompositionLen != 0)) return false;
    state_.m_bShift = 1;
    UpdateStatusLine();
    return true;
  }
  switch (ch) {
    case '#': OpenMenu(MenuCursor); break;
    case '3': OpenPunctuation(); break;
    case '4': OpenSymbols(); break;
    case '@': OpenMenu(MenuMain); break;
    default: return false;
  }
  ClearPrefix();
  return true;
}

void KeyRouter::DispatchKey(char ch) {
  KeyOutcome outcome;
  do {
    if (state_.m_bMenuOpen) {
      switch (state_.m_nMenuKind) {
        case MenuCursor: outcome = OnCursorKey(ch); break;
        case MenuMain: outcome = OnMainMenuKey(ch); break;
        default: outcome = OnCandidateKey(ch); break;
      }
    } else {
      outcome = state_.m_nInputMode == ModePinyin ? OnPinyinKey(ch) : OnEnglishKey(ch);
    }
  } while (outcome == KeyOutcome::kPassedOn);
}

void KeyRouter::ClearPrefix() {
  if (!state_.m_bShift) return;
  state_.m_bShift = 0;
  UpdateStatusLine();
}

void KeyRouter::ShowPane(Pane which) {
  state_.m_bPaneShown = 1;
  if (!device_.OpenPane(which)) ClosePane();
}

void KeyRouter::ClosePane() {
  if (!state_.m_bPaneShown) return;
  device_.ShowScreen();
  state_.m_bPaneShown = 0;
  UpdateStatusLine();
}

void KeyRouter::OpenMenu(MenuKind kind) {
  state_.m_bMenuOpen = 1;
  state_.m_nMenuKind = kind;
  UpdateStatusLine();
}

void KeyRouter::CloseMenu(bool committed) {
  state_.m_bMenuOpen = 0;
  if (committed) {
    const char key[2] = {KeyCommitted, '\0'};
    SendKey(std::string_view(key, 1));
  }
  UpdateStatusLine();
}

void KeyRouter::SetInputMode(InputMode mode) {
  state_.m_nInputMode = mode;
  EmptyComposition();
  UpdateStatusLine();
}

void KeyRouter::SetCandidates(const char16_t* list, int count, bool wrap, int page) {
  state_.m_pCandidates = list;
  state_.m_nCandidateCount = count;
  state_.m_bWrapPages = wrap ? 1 : 0;
  state_.m_nPage = page;
}

void KeyRouter::EmptyComposition() {
  state_.m_nCompositionLen = 0;
  state_.m_szComposition[0] = '\0';
}

void KeyRouter::OpenPunctuation() {
  SetCandidates(PunctuationTable, kPunctuationCount, true, state_.m_nInputMode == ModePinyin ? 3 : 0);
  OpenMenu(MenuCandidates);
}

void KeyRouter::OpenSymbols() {
  SetCandidates(SymbolTable, kSymbolCount, false, 0);
  OpenMenu(MenuCandidates);
}

KeyRouter::KeyOutcome KeyRouter::OnCursorKey(char ch) {
  switch (ch) {
    case 'Q': screen_.SendCursorKey(CursorKey::PageUp); return KeyOutcome::kHandled;
    case 'A': screen_.SendCursorKey(CursorKey::PageDown); return KeyOutcome::kHandled;
    case 'M': screen_.SendCursorKey(CursorKey::Left); return KeyOutcome::kHandled;
    case 'L': screen_.SendCursorKey(CursorKey::Up); return KeyOutcome::kHandled;
    case '@': screen_.SendCursorKey(CursorKey::Right); return KeyOutcome::kHandled;
    case '^': screen_.SendCursorKey(CursorKey::Down); return KeyOutcome::kHandled;
    case '#': CloseMenu(false); return KeyOutcome::kHandled;
    default: CloseMenu(false); return KeyOutcome::kPassedOn;
  }
}

KeyRouter::KeyOutcome KeyRouter::OnMainMenuKey(char ch) {
  CloseMenu(false);
  switch (ch) {
    case '1': SetInputMode(ModePinyin); break;
    case '2': SetInputMode(ModeEnglish); break;
    case '3': OpenPunctuation(); break;
    case '4': OpenSymbols(); break;
    case '5': OpenMenu(MenuCursor); break;
    case 'Q': device_.RequestClose(); break;
    default: UpdateStatusLine(); break;
  }
  return KeyOutcome::kHandled;
}

KeyRouter::KeyOutcome KeyRouter::OnCandidateKey(char ch) {
  KeyRouterState& s = state_;
  if (IsDigit(ch)) {
    int i = ch == '0' ? 9 : ch - '1';
    int index = 10 * s.m_nPage + i;
    if (index < s.m_nCandidateCount) {
      Insert(gbk::FromUtf16(std::u16string_view(&s.m_pCandidates[index], 1)));
      CloseMenu(true);
    }
    return KeyOutcome::kHandled;
  }
  switch (ch) {
    case '#':
      EmptyComposition();
      CloseMenu(false);
      return KeyOutcome::kHandled;
    case '@':
      if (10 * s.m_nPage + 10 < s.m_nCandidateCount) {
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
          s.m_nPage = s.m_nCandidateCount / 10 - (s.m_nCandidateCount % 10 == 0 ? 1 : 0);
          UpdateStatusLine();
        }
      } else if (s.m_nPage > 0) {
        --s.m_nPage;
        UpdateStatusLine();
      }
      return KeyOutcome::kHandled;
    default:
      CloseMenu(false);
      return KeyOutcome::kPassedOn;
  }
}

KeyRouter::KeyOutcome KeyRouter::OnEnglishKey(char ch) {
  const bool shifted = state_.m_bShift != 0;
  if (ch == KeyCommitted) return KeyOutcome::kHandled;
  if (IsUpperLetter(ch)) {
    // The prefix inverts the case the mode would give.
    bool upper = (state_.m_bUpperCase != 0) != shifted;
    char letter = upper ? ch : static_cast<char>(ch + 32);
    Insert(std::string_view(&letter, 1));
    return KeyOutcome::kHandled;
  }
  if (!shifted) {
    if (IsDigit(ch)) {
      Insert(std::string_view(&ch, 1));
    } else if (ch == '%') {
      screen_.Backspace();
    } else if (ch == '@') {
      SetInputMode(ModePinyin);
    } else if (ch == '^') {
      Insert(" ");
    }
    return KeyOutcome::kHandled;
  }
  switch (ch) {
    case '0': Insert("!"); break;
    case '1':
      state_.m_bUpperCase = !state_.m_bUpperCase;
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
  KeyRouterState& s = state_;
  if (ch == KeyCommitted) {
    EmptyComposition();
    LookupAssociates();
    return KeyOutcome::kHandled;
  }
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
    if (s.m_nCompositionLen == kMaxCompositionLen) return KeyOutcome::kHandled;
    s.m_szComposition[s.m_nCompositionLen++] = static_cast<char>(ch + 32);
    s.m_szComposition[s.m_nCompositionLen] = '\0';
    while (!MatchComposition()) {
      s.m_szComposition[--s.m_nCompositionLen] = '\0';
    }
  } else if (ch == '#') {
    if (s.m_nCompositionLen != 0) EmptyComposition();
    UpdateStatusLine();
  } else if (ch == '%') {
    if (s.m_nCompositionLen != 0) {
      s.m_szComposition[--s.m_nCompositionLen] = '\0';
      MatchComposition();
    } else {
      screen_.Backspace();
    }
  } else if (ch == '@') {
    SetInputMode(ModeEnglish);
  } else if (ch == '^') {
    Insert(" ");
  }
  return KeyOutcome::kHandled;
}

bool KeyRouter::MatchComposition() {
  KeyRouterState& s = state_;
  if (s.m_nCompositionLen == 0 || s.m_szComposition[0] == '\0') {
    UpdateStatusLine();
    return true;
  }
  const int* rows = syllables_.Search(s.m_szComposition);
  if (!rows) return false;
  const SyllableTable& table = tables_.syllables;
  if (rows[1] == 0) {
    SetCandidates(table.values[rows[0]], syllableLen_[rows[0]], false, 0);
  } else {
    // Merge: the first character of every row in result order, then the
    // second of every row, and so on, up to the buffer's 50 characters.
    int rowCount = 0;
    while (rows[rowCount] != 0 || rowCount == 0) ++rowCount;
    int taken[SyllableIndex::kMaxResults] = {};
    int collected = 0;
    bool appended = true;
    while (appended && collected < kCandidateBufLen) {
      appended = false;
      for (int r = 0; r < rowCount && collected < kCandidateBufLen; ++r) {
        int row = rows[r];
        if (taken[r] < syllableLen_[row]) {
          s.m_wszCandidateBuf[collected++] = table.values[row][taken[r]++];
          appended = true;
        }
      }
    }
    SetCandidates(s.m_wszCandidateBuf, collected, false, 0);
  }
  OpenMenu(MenuCandidates);
  UpdateStatusLine();
  return true;
}

void KeyRouter::LookupAssociates() {
  KeyRouterState& s = state_;
  std::u16string t = gbk::ToUtf16(screen_.ReadBeforeCaret(6));
  const int a = static_cast<int>(t.size());
  int c = 0;
  auto step = [&](int n, const WordTable& table) {
    const char16_t* key = t.data() + (a - n);
    int written = LookupNext(n, key, table, s.m_wszCandidateBuf + c, kCandidateBufLen - c);
    int removed = RemoveDuplicates(s.m_wszCandidateBuf, c, written);
    c += written - removed;
  };
  if (a >= 3) step(3, tables_.words4);
  if (a >= 2) {
    step(2, tables_.words3);
    step(2, tables_.words4);
  }
  if (a >= 1) {
    step(1, tables_.words2);
    step(1, tables_.words3);
    step(1, tables_.words4);
  }
  if (c > 0) {
    SetCandidates(s.m_wszCandidateBuf, c, false, 0);
    OpenMenu(MenuCandidates);
  }
}

}  // namespace orvane
