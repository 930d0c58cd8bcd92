/*
 * Checks the conversion between com::Guid and its text in both directions. A table of known
 * identities must format to exactly the given spelling and parse back to equal values. Parsing
 * takes more than writing produces, namely lower case and text without braces, while a second
 * table holds spellings that must be refused.
 */
#include "registration/guid_text.h"

#include <gtest/gtest.h>

#include "registration/identity.h"

namespace orvane::registration {
namespace {

struct GuidCase {
  com::Guid guid;
  const char* text;
};

// googletest finds this overload by argument-dependent lookup, so a failing case is reported by
// its text instead of as raw bytes.
void PrintTo(const GuidCase& c, std::ostream* os) { *os << c.text; }

class GuidTextTest : public ::testing::TestWithParam<GuidCase> {};

TEST_P(GuidTextTest, WritesAndReadsTheRegistrySpelling) {
  EXPECT_EQ(GuidToString(GetParam().guid), GetParam().text);
  com::Guid parsed{};
  ASSERT_TRUE(GuidFromString(GetParam().text, &parsed));
  EXPECT_EQ(parsed, GetParam().guid);
}

INSTANTIATE_TEST_SUITE_P(
    Identities, GuidTextTest,
    ::testing::Values(GuidCase{CLSID_OrvaneCtrl, "{2A320665-EF5B-458B-9A4C-6E29D8C3DAB3}"},
                      GuidCase{CLSID_OrvanePropPage, "{C3920F83-1B69-4869-9F90-D29066A7DD06}"},
                      GuidCase{LIBID_KernelLib, "{240182F6-E911-4C6E-A805-67DAF84B7145}"},
                      GuidCase{DIID_DKernel, "{68024FBF-2A58-4F8D-AC52-469EE10CDEFD}"},
                      GuidCase{DIID_DKernelEvents, "{BAB8B783-08E7-4AC8-AE3F-6E4DF1AD8B94}"},
                      GuidCase{com::IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"}));

TEST(GuidText, ReadsLowerCaseAndTheBareFormOfIdlAttributes) {
  com::Guid guid{};
  ASSERT_TRUE(GuidFromString("{2a320665-ef5b-458b-9a4c-6e29d8c3dab3}", &guid));
  EXPECT_EQ(guid, CLSID_OrvaneCtrl);
  ASSERT_TRUE(GuidFromString("240182F6-E911-4C6E-A805-67DAF84B7145", &guid));
  EXPECT_EQ(guid, LIBID_KernelLib);
}

class GuidTextRejectTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GuidTextRejectTest, LeavesTheGuidUntouched) {
  // Starts from a real value, so a parser that cleared or half filled its output before refusing
  // the text would fail the second check.
  com::Guid guid = CLSID_OrvaneCtrl;
  EXPECT_FALSE(GuidFromString(GetParam(), &guid));
  EXPECT_EQ(guid, CLSID_OrvaneCtrl);
}

// Braces come as a pair or not at all: the bare form passes above, but a lone opening or closing
// brace is refused. The last text has a plus sign, which number parsers such as strtoul would
// accept.
INSTANTIATE_TEST_SUITE_P(Malformed, GuidTextRejectTest,
                         ::testing::Values("", "{}", "{2A320665-EF5B-458B-9A4C-6E29D8C3DAB3",
                                           "2A320665-EF5B-458B-9A4C-6E29D8C3DAB3}",
                                           "(2A320665-EF5B-458B-9A4C-6E29D8C3DAB3)",
                                           "{2A320665-EF5B-458B-9A4C-6E29D8C3DAB}",
                                           "{2A320665EF5B-458B-9A4C-6E29D8C3DAB3X}",
                                           "{2A320665-EF5B-458B-9A4C-6E29D8C3DAG3}",
                                           "{2A320665-EF5B-458B-9A4C6-E29D8C3DAB3}",
                                           "{+A320665-EF5B-458B-9A4C-6E29D8C3DAB3}"));

}  // namespace
}  // namespace orvane::registration
