// The device's own input tables, compiled in from textentry/data by the build (embed_data).
#include <array>
#include <iterator>

#include "textentry/input_tables.h"

namespace orvane {
namespace {

struct SyllableRow {
  const char* key;
  const char16_t* values;
};

constexpr SyllableRow kSyllableRows[] = {
#include "textentry/syllables.inc"
};
constexpr int kSyllableCount = static_cast<int>(std::size(kSyllableRows));

// The syllable index searches the keys alone, so the table holds keys and values apart.
template <typename Field>
constexpr std::array<Field, kSyllableCount> SyllableColumn(Field SyllableRow::*field) {
  std::array<Field, kSyllableCount> column{};
  for (int i = 0; i < kSyllableCount; ++i) column[i] = kSyllableRows[i].*field;
  return column;
}

constexpr auto kSyllableKeys = SyllableColumn(&SyllableRow::key);
constexpr auto kSyllableValues = SyllableColumn(&SyllableRow::values);

const char16_t* const kWords2[] = {
#include "textentry/words2.inc"
};
const char16_t* const kWords3[] = {
#include "textentry/words3.inc"
};
const char16_t* const kWords4[] = {
#include "textentry/words4.inc"
};

template <size_t N>
constexpr WordTable Words(const char16_t* const (&words)[N]) {
  return {words, static_cast<int>(N)};
}

}  // namespace

const InputTables& BuiltinInputTables() {
  static const InputTables tables{
      {kSyllableKeys.data(), kSyllableValues.data(), kSyllableCount},
      Words(kWords2),
      Words(kWords3),
      Words(kWords4),
  };
  return tables;
}

}  // namespace orvane
