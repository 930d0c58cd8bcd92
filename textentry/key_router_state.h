// The text-entry state of the device.
#pragma once

#include <cstdint>

namespace orvane {

enum InputMode : int32_t { ModeEnglish = 0, ModePinyin = 1 };
enum MenuKind : int32_t { MenuCursor = 0, MenuMain = 1, MenuCandidates = 2 };

// Sent by the router to itself after a candidate has been committed.
inline constexpr char KeyCommitted = 1;

inline constexpr int kMaxCompositionLen = 6;
inline constexpr int kCandidateBufLen = 50;

struct KeyRouterState {
  int32_t m_bMenuOpen = 0;
  int32_t m_bUpperCase = 0;
  int32_t m_bShift = 0;
  InputMode m_nInputMode = ModeEnglish;
  MenuKind m_nMenuKind = MenuCursor;
  int32_t m_bPaneShown = 0;
  // The candidate list in use (not owned); read only while MenuCandidates is open.
  const char16_t* m_pCandidates = nullptr;
  int32_t m_nCandidateCount = 0;
  int32_t m_nPage = 0;  // a page holds entries 10p ... 10p + 9
  int32_t m_bWrapPages = 0;
  char m_szComposition[8] = {};  // lower-case letters, NUL-terminated
  int32_t m_nCompositionLen = 0;
  char16_t m_wszCandidateBuf[kCandidateBufLen] = {};  // no terminator
};

}  // namespace orvane
