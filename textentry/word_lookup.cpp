/*
 * Collects the characters that can follow a key, and drops repeats from a buffer filled in steps.
 */
#include "textentry/word_lookup.h"

#include "textentry/midpoint_search.h"
#include "textentry/word_order.h"

namespace orvane {

int LookupNext(int n, const char16_t* key, const WordTable& table, char16_t* dst, int room) {
  if (room == 0) return 0;
  const char16_t* const* words = table.words;
  const SearchHit hit = MidpointSearch(table.count, [&](int i) { return CompareWordLeads(key, words[i], n); });
  if (hit.comparison != 0) return 0;
  const int mid = hit.row;

  int written = 0;
  dst[written++] = words[mid][n];
  if (written == room) return written;
  // Equal leads are adjacent in the sorted table, so the first mismatch ends the scan.
  for (int j = mid - 1; j >= 0 && CompareWordLeads(words[j], key, n) == 0; --j) {
    dst[written++] = words[j][n];
    if (written == room) return written;
  }
  for (int j = mid + 1; j < table.count && CompareWordLeads(words[j], key, n) == 0; ++j) {
    dst[written++] = words[j][n];
    if (written == room) return written;
  }
  return written;
}

// k is the last kept index and w the next free one. With "AB" before start = 2 and the block
// "BCC", B is already present, C moves to index 2 and the second C goes: returns 2, leaving one
// character in the block.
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
