/*
 * Looks up a composition by binary search, then widens from the row hit to its neighbours; this
 * relies on the keys being sorted in PrefixCompare's order, which keeps rows sharing a prefix
 * adjacent.
 */
#include "textentry/syllable_index.h"

#include <cstring>

#include "textentry/midpoint_search.h"

namespace orvane {

// A key that ends first has 0 there, below any letter, so "zha" against "zh" gives 1 and the loop
// stops.
int PrefixCompare(const char* composition, const char* key) {
  for (int i = 0;; ++i) {
    signed char c = static_cast<signed char>(composition[i]);
    if (c == 0) return 0;
    signed char k = static_cast<signed char>(key[i]);
    if (c > k) return 1;
    if (c < k) return -1;
  }
}

SyllableIndex::SyllableIndex(const SyllableTable& table) : m_table(table), m_results{} {}

// The result lives in m_results, so the next Search overwrites it.
const int* SyllableIndex::Search(const char* c) {
  const char* const* key = m_table.keys;
  const int rows = m_table.rows;
  const size_t n = std::strlen(c);
  const SearchHit hit = MidpointSearch(rows, [&](int i) { return PrefixCompare(c, key[i]); });
  if (hit.comparison != 0) return nullptr;
  const int mid = hit.row;

  if (std::strlen(key[mid]) == n) {
    m_results[0] = mid;
    m_results[1] = 0;
    return m_results;
  }
  int count = 0;
  m_results[count++] = mid;
  for (int j = mid - 1; j >= 0 && PrefixCompare(c, key[j]) == 0; --j) {
    if (std::strlen(key[j]) == n) {
      m_results[0] = j;
      m_results[1] = 0;
      return m_results;
    }
    // Past kMaxResults rows are dropped, but the scan goes on because an exact key may still
    // follow.
    if (count < kMaxResults) m_results[count++] = j;
  }
  for (int j = mid + 1; j < rows && PrefixCompare(c, key[j]) == 0; ++j) {
    if (std::strlen(key[j]) == n) {
      m_results[0] = j;
      m_results[1] = 0;
      return m_results;
    }
    if (count < kMaxResults) m_results[count++] = j;
  }
  m_results[count] = 0;
  return m_results;
}

}  // namespace orvane
