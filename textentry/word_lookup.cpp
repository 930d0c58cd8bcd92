#include "textentry/word_lookup.h"

#include "textentry/midpoint_search.h"

namespace orvane {
namespace {

// Compares the first n characters as the tables are sorted: by the bytes of
// their UTF-16 little-endian form, unsigned, low byte first.
int CompareLeBytes(const char16_t* a, const char16_t* b, int n) {
  for (int i = 0; i < n; ++i) {
    unsigned lowA = a[i] & 0xFF, lowB = b[i] & 0xFF;
    if (lowA != lowB) return lowA < lowB ? -1 : 1;
    unsigned highA = a[i] >> 8, highB = b[i] >> 8;
    if (highA != highB) return highA < highB ? -1 : 1;
  }
  return 0;
}

}  // namespace

int LookupNext(int n, const char16_t* key, const WordTable& table, char16_t* dst, int room) {
  if (room == 0) return 0;
  const char16_t* const* words = table.words;
  const SearchHit hit = MidpointSearch(table.count, [&](int i) { return CompareLeBytes(key, words[i], n); });
  if (hit.comparison != 0) return 0;
  const int mid = hit.row;

  int written = 0;
  dst[written++] = words[mid][n];
  if (written == room) return written;
  for (int j = mid - 1; j >= 0 && CompareLeBytes(words[j], key, n) == 0; --j) {
    dst[written++] = words[j][n];
    if (written == room) return written;
  }
  for (int j = mid + 1; j < table.count && CompareLeBytes(words[j], key, n) == 0; ++j) {
    dst[written++] = words[j][n];
    if (written == room) return written;
  }
  return written;
}

int RemoveDuplicates(char16_t* buf, int start, int count) {
  int w = start;
  int k = start - 1;
  int removed = 0;
  for (int i = start; i < start + count; ++i) {
    char16_t x = buf[i];
    bool seen = false;
    for (int j = 0; j <= k; ++j) {
      if (buf[j] == x) {
        seen = true;
        break;
      }
    }
    if (seen) {
      ++removed;
    } else {
      buf[w++] = x;
      ++k;
    }
  }
  return removed;
}

}  // namespace orvane
