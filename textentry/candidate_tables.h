// The two fixed candidate lists the menus offer.
#pragma once

namespace orvane {

inline constexpr int kPunctuationCount = 50;
inline constexpr int kSymbolCount = 80;
// The first page of the punctuation list that holds Chinese punctuation.
inline constexpr int kChinesePunctuationPage = 3;

// Pages 0 to 2 ASCII punctuation, pages 3 and 4 full-width Chinese punctuation.
extern const char16_t kPunctuationTable[kPunctuationCount];
extern const char16_t kSymbolTable[kSymbolCount];

}  // namespace orvane
