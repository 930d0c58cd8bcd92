// Finds the syllables a pinyin composition begins.
#pragma once

#include "textentry/input_tables.h"

namespace orvane {

// 0 when `composition` is a prefix of `key` (equal included), 1 when it sorts
// after the key, -1 when before. Bytes compare as signed 8-bit values.
int PrefixCompare(const char* composition, const char* key);

class SyllableIndex {
 public:
  static constexpr int kMaxResults = 200;

  explicit SyllableIndex(const SyllableTable& table);

  // Null when no key begins with `composition`; otherwise the matching rows,
  // ended by 0: an exact syllable alone, else the row the binary search hit,
  // the rows before it (nearest first), then the rows after it.
  const int* Search(const char* composition);

  const SyllableTable& table() const { return m_table; }

 private:
  SyllableTable m_table;
  int m_results[kMaxResults + 1];
};

}  // namespace orvane
