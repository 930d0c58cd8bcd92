// The order of the word tables: the first n characters by the bytes of their UTF-16 little-endian
// form, unsigned, low byte first. The look-up searches in it and the table files are checked for it.
#pragma once

namespace orvane {

// < 0, 0 or > 0 as the first n characters of `a` sort before, with or after those of `b`.
inline int CompareWordLeads(const char16_t* a, const char16_t* b, int n) {
  for (int i = 0; i < n; ++i) {
    const unsigned lowA = a[i] & 0xFF, lowB = b[i] & 0xFF;
    if (lowA != lowB) return lowA < lowB ? -1 : 1;
    const unsigned highA = a[i] >> 8, highB = b[i] >> 8;
    if (highA != highB) return highA < highB ? -1 : 1;
  }
  return 0;
}

}  // namespace orvane
