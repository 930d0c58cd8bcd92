// embed_data: what a table compiled in holds is exactly what its file holds, and a file that does
// not fit its format fails the build instead of compiling in something else.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The rows of rows.inc initialise these members in order, a narrow literal and then a UTF-16 one,
// so swapping the members would stop the table compiling.
struct Row {
  const char* key;
  const char16_t* text;
};

const Row kRows[] = {
#include "tests/tools/rows.inc"
};

// Brace initialisation refuses narrowing, so a number in numbers.inc that int32_t cannot hold is a
// compile error here, not a wrapped value.
const int32_t kNumbers[] = {
#include "tests/tools/numbers.inc"
};

const unsigned char kAllBytes[] = {
#include "tests/tools/all_bytes.inc"
};

TEST(EmbedData, ColumnsKeepEveryByteAndCharacter) {
  ASSERT_EQ(std::size(kRows), 4u);  // the blank line is no row; CR LF ends a row like LF
  // The literal of the third key is split before the 9 because a hex escape takes every hex digit
  // that follows it. U+20000 lies outside the basic plane and so fills two char16_t units.
  const Row expected[] = {
      {"plain", u"abc"},
      {"q\"uote\\back", u"中文"},
      {"\x01?\x7f" "9", u"\U00020000x"},
      {"\xC3\xBC", u"a\"b\\c"},
  };
  // The loop indexes kRows by the size of expected, which is why the row count above is an ASSERT.
  // Building strings compares the characters, where comparing the members themselves would compare
  // pointers.
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(std::string(kRows[i].key), expected[i].key) << i;
    EXPECT_EQ(std::u16string(kRows[i].text), expected[i].text) << i;
  }
}

TEST(EmbedData, IntegersAndBytes) {
  ASSERT_EQ(std::size(kNumbers), 4u);
  EXPECT_EQ(kNumbers[0], -1);
  EXPECT_EQ(kNumbers[1], 0);
  EXPECT_EQ(kNumbers[2], INT32_MAX);
  EXPECT_EQ(kNumbers[3], INT32_MIN);
  ASSERT_EQ(std::size(kAllBytes), 256u);
  for (size_t i = 0; i < std::size(kAllBytes); ++i) EXPECT_EQ(kAllBytes[i], i);
}

struct RefusedCase {
  const char* name;
  const char* format;
  std::string contents;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class EmbedDataRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(EmbedDataRefuses, FailsAndWritesNothing) {
  // The process id keeps test processes running side by side out of each other's folder. Cases
  // within one process share the name, so each removes the folder at its end.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("embed_data_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path in = dir / "in.txt";
  const std::filesystem::path out = dir / "out.inc";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command reads it.
  std::ofstream(in, std::ios::binary) << GetParam().contents;
  const std::string command = std::string(EMBED_DATA) + " --format " + GetParam().format + " " + in.string() +
                              " " + out.string() + " 2>/dev/null";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  EXPECT_FALSE(std::filesystem::exists(out));
  std::filesystem::remove_all(dir);
}

// NotAnInteger and MissingColumn begin with a good row, so a tool that wrote rows as it went would
// leave a file behind. Among the byte cases, E4 B8 lacks its third byte, C0 AF is a two-byte
// spelling of 2F, and ED A0 80 would decode to the surrogate D800.
INSTANTIATE_TEST_SUITE_P(
    Files, EmbedDataRefuses,
    testing::Values(RefusedCase{"NotAnInteger", "int", "12\n1x\n"},
                    RefusedCase{"IntegerWithSpace", "int", " 12\n"},
                    RefusedCase{"MissingColumn", "utf8,utf16", "a\tb\nc\n"},
                    RefusedCase{"ExtraColumn", "utf16", "a\tb\n"},
                    RefusedCase{"EmptyField", "utf8,utf16", "a\t\n"},
                    RefusedCase{"NotUtf8", "utf16", "a\xFF\n"},
                    RefusedCase{"CutUtf8", "utf16", "\xE4\xB8\n"},
                    RefusedCase{"OverlongUtf8", "utf16", "\xC0\xAF\n"},
                    RefusedCase{"EncodedSurrogate", "utf16", "\xED\xA0\x80\n"},
                    RefusedCase{"NoRows", "utf16", "\n\n"},
                    RefusedCase{"UnknownFormat", "utf32", "a\n"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
