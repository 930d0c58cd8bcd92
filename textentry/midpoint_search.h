// The device's binary search over a sorted table. It stops at the first
// midpoint that compares equal, which decides which of several equal rows is
// found first, and so the order of everything offered after it.
#pragma once

namespace orvane {

struct SearchHit {
  int row;
  int comparison;  // 0 when `row` matches
};

// `compareAt(i)` compares the sought key with row i: > 0 when the key sorts after it.
template <typename CompareAt>
SearchHit MidpointSearch(int count, CompareAt compareAt) {
  int lo = 0;
  int hi = count - 1;
  int mid = 0;
  int r = 1;
  while (lo < hi) {
    mid = (lo + hi) / 2;
    r = compareAt(mid);
    if (r == 0) break;
    if (r > 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  if (lo == hi) {
    mid = lo;
    r = compareAt(lo);
  }
  return {mid, r};
}

}  // namespace orvane
