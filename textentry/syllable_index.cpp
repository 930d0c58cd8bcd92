#include "textentry/syllable_index.h"

#include <cstring>

#include "textentry/midpoint_search.h"

namespace orvane {

int PrefixCompare(const char* composition, const char* key) {
  for (int i = 0;; ++i) {
    signed char c = static_cast<signed char>(composition[i]);
    if (c == 0) return 0;
    signed char k = static_cast<signed char>(key[i]);
    if (c > k) return 1;
    if (c < k) return -1;
  }
}

SyllableIndex::SyllableIndex(const SyllableTable& table) : table_(table), results_{} {}

const int* SyllableIndex::Search(const char* c) {
  const char* const* key = table_.keys;
  const int rows = table_.rows;
  const size_t n = std::strlen(c);
  const SearchHit hit = MidpointSearch(rows, [&](int i) { return PrefixCompare(c, key[i]); });
  if (hit.comparison != 0) return nullptr;
  const int mid = hit.row;

  if (std::strlen(key[mid]) == n) {
    results_[0] = mid;
    results_[1] = 0;
    return results_;
  }
  int count = 0;
  results_[count++] = mid;
  for (int j = mid - 1; j >= 0 && PrefixCompare(c, key[j]) == 0; --j) {
    if (std::strlen(key[j]) == n) {
      results_[0] = j;
      results_[1] = 0;
      return results_;
    }
    if (count < kMaxResults) results_[count++] = j;
  }
  for (int j = mid + 1; j < rows && PrefixCompare(c, key[j]) == 0; ++j) {
    if (std::strlen(key[j]) == n) {
      results_[0] = j;
      results_[1] = 0;
      return results_;
    }
    if (count < kMaxResults) results_[count++] = j;
  }
  results_[count] = 0;
  return results_;
}

}  // namespace orvane
