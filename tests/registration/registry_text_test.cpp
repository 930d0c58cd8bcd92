/*
 * Checks the text form of the registry and the RegistryKey tree behind it. FormatRegistry turns a
 * tree into a header, one section per key and an end line; ParseRegistry reads such text back, or
 * refuses it with a message that says where it went wrong. The tree tests cover names that match
 * without regard to case, empty names in paths and deletion.
 */
#include "registration/registry_text.h"

#include <gtest/gtest.h>

namespace orvane::registration {
namespace {

TEST(RegistryText, RoundTripsValuesWithQuotesEscapesControlBytesAndUtf8) {
  RegistryKey root;
  RegistryKey& key = root.Create("Top\\Middle key\\Leaf");
  key.SetValue(RegistryKey::kDefault, "C:\\path with \"quotes\"");
  key.SetValue("Lines", "one\ntwo\r\tthree");
  key.SetValue("Bytes", std::string("\x01\x1f\x7f", 3));
  key.SetValue("Chinese", "\xe4\xb8\xad\xe6\x96\x87");
  key.SetValue("Empty", "");
  // A key with neither values nor subkeys must survive too, which works because it gets a section
  // of its own.
  root.Create("Top\\Empty key");
  std::string text = FormatRegistry(root);

  RegistryKey parsed;
  std::string error;
  ASSERT_TRUE(ParseRegistry(text, &parsed, &error)) << error;
  EXPECT_EQ(parsed, root);
  EXPECT_EQ(FormatRegistry(parsed), text);
}

TEST(RegistryText, WritesOneSectionPerKeyInSortedOrder) {
  RegistryKey root;
  root.Create("b\\y").SetValue("ThreadingModel", "Apartment");
  root.Create("A").SetValue(RegistryKey::kDefault, "first");
  root.Create("b\\x");
  // Nothing created b by itself, yet it gets a section as the parent of x and y; x comes first
  // although it was created after y.
  EXPECT_EQ(FormatRegistry(root),
            "Orvane registry 2\n"
            "[A]\n"
            "@=\"first\"\n"
            "[b]\n"
            "[b\\x]\n"
            "[b\\y]\n"
            "\"ThreadingModel\"=\"Apartment\"\n"
            "end\n");
}

class RegistryTextReadTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RegistryTextReadTest, AcceptsCommentsBlankLinesAndCrLf) {
  RegistryKey root;
  std::string error;
  ASSERT_TRUE(ParseRegistry(GetParam(), &root, &error)) << error;
  ASSERT_NE(root.Find("K\\L"), nullptr);
  // The empty name stands for the default value, which the text writes as @.
  EXPECT_EQ(*root.Find("K\\L")->Value(""), "v");
}

// Version 1 files have no end line; version 2 files may end in blank lines after theirs.
INSTANTIATE_TEST_SUITE_P(Versions, RegistryTextReadTest,
                         ::testing::Values("Orvane registry 1\r\n; note\r\n\r\n[K\\L]\r\n@=\"v\"\r\n",
                                           "Orvane registry 2\r\n; note\r\n\r\n[K\\L]\r\n@=\"v\"\r\nend\r\n\r\n"));

TEST(RegistryKeyTree, NamesCompareWithoutCaseAndKeepTheirSpelling) {
  RegistryKey root;
  root.Create("CLSID\\{ABC}").SetValue("ThreadingModel", "Apartment");
  // This path reaches the keys made by the line above, and its value replaces theirs. One subkey
  // and one value remain, holding Both under the first spelling, CLSID.
  root.Create("clsid\\{abc}").SetValue("threadingmodel", "Both");
  ASSERT_EQ(root.subkeys().size(), 1u);
  EXPECT_EQ(root.subkeys().begin()->first, "CLSID");
  const RegistryKey* key = root.Find("Clsid\\{Abc}");
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->values().size(), 1u);
  EXPECT_EQ(*key->Value("THREADINGMODEL"), "Both");
}

TEST(RegistryKeyTree, EmptyNamesInAPathAreSkippedSoTheTreeCanAlwaysBeWritten) {
  RegistryKey root;
  root.Create("A\\\\B\\").SetValue("", "v");
  // Compares addresses: both spellings must lead to the very same key. The next check rules out
  // that both are null.
  EXPECT_EQ(root.Find("A\\B"), root.Find("\\A\\\\B"));
  ASSERT_NE(root.Find("A\\B"), nullptr);
  RegistryKey parsed;
  // The parser refuses a section with an empty name, as the EmptyKeyName case below shows, so a
  // tree that kept one could be written but not read back.
  ASSERT_TRUE(ParseRegistry(FormatRegistry(root), &parsed, nullptr));
  EXPECT_EQ(parsed, root);
}

TEST(RegistryKeyTree, DeleteRemovesTheWholeSubtreeOnly) {
  RegistryKey root;
  root.Create("A\\B\\C").SetValue("", "c");
  root.Create("A\\D");
  EXPECT_TRUE(root.Delete("a\\b"));
  EXPECT_EQ(root.Find("A\\B"), nullptr);
  EXPECT_NE(root.Find("A\\D"), nullptr);
  EXPECT_FALSE(root.Delete("A\\B"));
  EXPECT_FALSE(root.Delete("X\\Y"));
  // The empty path names no key below the root, so there is nothing to remove.
  EXPECT_FALSE(root.Delete(""));
}

// A text the parser must refuse, and the part of the message that says where: a line number, or a
// phrase when something is absent.
struct DamagedCase {
  const char* name;
  const char* text;
  const char* where;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class RegistryTextDamagedTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(RegistryTextDamagedTest, IsRefusedWithItsLineAndLeavesTheTreeEmpty) {
  RegistryKey root;
  // An old key, to show that a failed parse empties the tree instead of leaving what was there.
  root.Create("stale");
  std::string error;
  EXPECT_FALSE(ParseRegistry(GetParam().text, &root, &error));
  EXPECT_TRUE(root.empty());
  EXPECT_NE(error.find(GetParam().where), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryTextDamagedTest,
    ::testing::Values(DamagedCase{"Empty", "", "empty"},
                      DamagedCase{"OtherFormat", "REGEDIT4\n[A]\n", "line 1"},
                      DamagedCase{"Truncated", "Orvane registry 1\n[A]\n@=\"unfinish", "line 3"},
                      DamagedCase{"ValueBeforeKey", "Orvane registry 1\n@=\"v\"\n", "line 2"},
                      DamagedCase{"NoClosingBracket", "Orvane registry 1\n[A\\B\n", "line 2"},
                      DamagedCase{"EmptyKeyName", "Orvane registry 1\n[A\\\\B]\n", "line 2"},
                      DamagedCase{"EmptyPath", "Orvane registry 1\n[]\n", "line 2"},
                      DamagedCase{"BadEscape", "Orvane registry 1\n[A]\n@=\"\\q\"\n", "line 3"},
                      DamagedCase{"BadHexEscape", "Orvane registry 1\n[A]\n@=\"\\x4\"\n", "line 3"},
                      DamagedCase{"NoEquals", "Orvane registry 1\n[A]\n\"n\" \"v\"\n", "line 3"},
                      DamagedCase{"TrailingText", "Orvane registry 1\n[A]\n\"n\"=\"v\" x\n", "line 3"},
                      DamagedCase{"ValueTwice", "Orvane registry 1\n[A]\n@=\"1\"\n@=\"2\"\n", "line 4"},
                      DamagedCase{"EmptyQuotedName", "Orvane registry 1\n[A]\n\"\"=\"v\"\n", "line 3"},
                      DamagedCase{"Garbage", "Orvane registry 1\n[A]\n\x01\x02\x03\n", "line 3"},
                      DamagedCase{"ControlByteInKey", "Orvane registry 1\n[A\x01]\n", "line 2"},
                      DamagedCase{"CutAtALineEnd", "Orvane registry 2\n[A]\n@=\"whole line\"\n", "cut short"},
                      DamagedCase{"CutInTheEndLine", "Orvane registry 2\n[A]\nen", "line 3"},
                      DamagedCase{"HeaderOnly", "Orvane registry 2\n", "cut short"},
                      DamagedCase{"TextAfterTheEnd", "Orvane registry 2\n[A]\nend\n[B]\n", "line 4"},
                      DamagedCase{"EndLineInVersionOne", "Orvane registry 1\n[A]\nend\n", "line 3"},
                      DamagedCase{"UnknownVersion", "Orvane registry 3\n[A]\nend\n", "line 1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::registration
