// Next-character lookup in the word tables.
#pragma once

#include "textentry/input_tables.h"

namespace orvane {

// Writes at most `room` characters that follow the n-character `key` in words
// of `table`: first the word the binary search hits, then the equal-prefix
// words before it (nearest first), then those after it. Returns the count.
int LookupNext(int n, const char16_t* key, const WordTable& table, char16_t* dst, int room);

// Compacts buf[start .. start + count - 1] in place, dropping each character
// already present earlier in the buffer or in the block. Returns how many went.
int RemoveDuplicates(char16_t* buf, int start, int count);

}  // namespace orvane
