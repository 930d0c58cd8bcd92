// How a translated text takes its values: by number, in one pass and byte for byte, so that no
// translation (or value) can change how the values are read.
#include <gtest/gtest.h>

#include <string>

#include "cli/translated.h"

namespace {

using orvane::cli::WithValues;

struct ValuesCase {
  const char* name;
  const char* text;
  std::string first;
  std::string second;
  std::string expected;
};

class TranslatedValues : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(TranslatedValues, AreSetInPlace) {
  const ValuesCase& c = GetParam();
  EXPECT_EQ(WithValues(QString::fromUtf8(c.text), {c.first, c.second}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TranslatedValues,
    ::testing::Values(
        // A translation may put the values in another order.
        ValuesCase{"Reordered", "%2 中没有 %1", "word", "dir", "dir 中没有 word"},
        // A value that looks like a placeholder, or a printf conversion, stays as it is.
        ValuesCase{"ValueHoldsPlaceholders", "%1: %2", "a%2b", "%s%n", "a%2b: %s%n"},
        // A file name that is not UTF-8 keeps its bytes.
        ValuesCase{"BytesOfAPath", "cannot read %1", "/tmp/\xff\xfe.wav", "", "cannot read /tmp/\xff\xfe.wav"},
        // A % without a value of its number is text.
        ValuesCase{"PercentWithoutValue", "100 % of %3 and %", "a", "b", "100 % of %3 and %"}),
    [](const ::testing::TestParamInfo<ValuesCase>& info) { return std::string(info.param.name); });

}  // namespace
