#include "textentry/syllable_index.h"

#include <cstring>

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
  int lo = 0;
  int hi = rows - 1;
  const size_t n = std::strlen(c);
  int mid = 0;
  int r = 1;
  while (lo < hi) {
    mid = (lo + hi) / 2;
    r = PrefixCompare(c, key[mid]);
    if (r == 0) break;
    if (r > 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  if (lo == hi) {
    mid = lo;
    r = PrefixCompare(c, key[lo]);
  }
  if (r != 0) return nullptr;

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
