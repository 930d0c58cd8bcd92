// The built-in tables of Chinese input: the pinyin syllables with the
// characters read with each, and the words of two, three and four characters
// that the next-character lookup searches. Constant data compiled in.
#pragma once

namespace orvane {

struct SyllableTable {
  const char* const* keys;          // ASCII syllables, ascending byte order
  const char16_t* const* values;    // NUL-terminated characters, most frequent first
  int rows;
};

struct WordTable {
  const char16_t* const* words;     // NUL-terminated, sorted by UTF-16LE bytes of the searched prefix
  int count;
};

struct InputTables {
  SyllableTable syllables;
  WordTable words2;
  WordTable words3;
  WordTable words4;
};

// The device's own tables (generated from textentry/data at build time).
const InputTables& BuiltinInputTables();

}  // namespace orvane
