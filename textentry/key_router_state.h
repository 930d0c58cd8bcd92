// The text-entry state of the device.
#pragma once

#include <cstdint>

namespace orvane {

enum class InputMode : int32_t { kEnglish = 0, kPinyin = 1 };
enum class MenuKind : int32_t { kCursor = 0, kMain = 1, kCandidates = 2 };

// Sent by the router to itself after a candidate has been committed.
inline constexpr char kKeyCommitted = 1;

inline constexpr int kMaxCompositionLen = 6;
// Candidates a page of the list offers, chosen with the digits 1 ... 9 and 0.
inline constexpr int kPageSize = 10;
inline constexpr int kCandidateBufLen = 50;

struct KeyRouterState {
  int32_t m_bMenuOpen = 0;
  int32_t m_bUpperCase = 0;
  int32_t m_bShift = 0;
  InputMode m_nInputMode = InputMode::kEnglish;
  MenuKind m_nMenuKind = MenuKind::kCursor;
  int32_t m_bPaneShown = 0;
  // The candidate list in use (not owned); read only while MenuKind::kCandidates is open.
  const char16_t* m_pCandidates = nullptr;
  int32_t m_nCandidateCount = 0;
  int32_t m_nPage = 0;  // a page holds entries kPageSize * p onwards
  int32_t m_bWrapPages = 0;
  char m_szComposition[8] = {};  // lower-case letters, NUL-terminated
  int32_t m_nCompositionLen = 0;
  char16_t m_wszCandidateBuf[kCandidateBufLen] = {};  // no terminator
};

}  // namespace orvane
