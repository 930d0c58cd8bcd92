// Reading text files a line at a time: what a line is, lines cut at the bound, lines across the
// reader's buffer, a second pass, and how a line is quoted in a message.
#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace orvane {
namespace {

using testing::ScratchFolder;

// One line as the reader gave it: the text, possibly cut at the bound, the length of the whole
// line, and its number counted from 1.
struct Read {
  std::string text;
  uint64_t length;
  uint64_t number;
  bool operator==(const Read&) const = default;
};

void PrintTo(const Read& r, std::ostream* os) { *os << r.number << ": '" << r.text << "' (" << r.length << ")"; }

// Copies each text before asking for the next line, so the list does not depend on what the reader
// holds later.
std::vector<Read> ReadAll(LineReader& reader) {
  std::vector<Read> lines;
  while (reader.Next()) lines.push_back({std::string(reader.line().text), reader.line().length, reader.line().number});
  return lines;
}

struct LinesCase {
  const char* name;
  std::string file;
  size_t bound;
  std::vector<Read> lines;
};

class LineReaderLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LineReaderLines, AsWritten) {
  const ScratchFolder folder;
  LineReader reader(GetParam().bound);
  ASSERT_TRUE(reader.Open(folder.Write("f.txt", GetParam().file))) << reader.error();
  EXPECT_EQ(ReadAll(reader), GetParam().lines);
  // Next() also returns false on a failure, so the empty error tells a true end of file from a
  // broken read.
  EXPECT_EQ(reader.error(), "");
}

// With a bound of 4, "abcdefgh" comes back as "abcd" with length 8, while "abcd" itself is whole
// with length 4. Literals are split after \xBF because a following a or b would be read as another
// hex digit, and those with NUL bytes give their size, as they would otherwise end at the first
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineReaderLines,
    ::testing::Values(
        LinesCase{"Empty", "", 80, {}},
        LinesCase{"LastLineWithoutNewline", "a\nbc", 80, {{"a", 1, 1}, {"bc", 2, 2}}},
        LinesCase{"EmptyLinesAreLines", "\n\na\n\n", 80, {{"", 0, 1}, {"", 0, 2}, {"a", 1, 3}, {"", 0, 4}}},
        LinesCase{"CarriageReturnKept", "a\r\nb\r\n", 80, {{"a\r", 2, 1}, {"b\r", 2, 2}}},
        LinesCase{"NulBytesKept", std::string("a\0b\n\0\n", 6), 80, {{std::string("a\0b", 3), 3, 1}, {std::string(1, '\0'), 1, 2}}},
        LinesCase{"ByteOrderMarkOnlyAtTheStart", "\xEF\xBB\xBF" "a\n\xEF\xBB\xBF" "b\n", 80,
                  {{"a", 1, 1}, {"\xEF\xBB\xBF" "b", 4, 2}}},
        LinesCase{"ByteOrderMarkCountsAgainstNoBound", "\xEF\xBB\xBF" "abcd\nabcd", 4, {{"abcd", 4, 1}, {"abcd", 4, 2}}},
        LinesCase{"LongLinesCutAndCounted", "abcdefgh\nxy\nabcd\nabcde", 4,
                  {{"abcd", 8, 1}, {"xy", 2, 2}, {"abcd", 4, 3}, {"abcd", 5, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines that cross the reader's buffer, and lines far longer than it, read as they were written.
TEST(LineReader, LinesAcrossAndBeyondTheBuffer) {
  std::string file;
  std::vector<Read> written;
  for (uint64_t i = 1; i <= 30000; ++i) {
    // Lengths run from 0 to 96, below the bound of 100, so none of these lines is cut. As 97 and
    // 26 share no factor, length and letter drift against each other and a misplaced piece shows.
    const std::string line(i % 97, static_cast<char>('a' + i % 26));
    file += line + "\n";
    written.push_back({line, line.size(), i});
  }
  const std::string huge(3'000'000, 'x');
  file += huge + "\nend";
  // Only the first 100 characters are kept, but all 3,000,000 are counted. The short line after it
  // shows that the reader skips exactly to the next newline.
  written.push_back({huge.substr(0, 100), huge.size(), 30001});
  written.push_back({"end", 3, 30002});

  const ScratchFolder folder;
  LineReader reader(100);
  ASSERT_TRUE(reader.Open(folder.Write("f.txt", file)));
  EXPECT_EQ(ReadAll(reader), written);
}

TEST(LineReader, RewindReadsTheSameLinesAgain) {
  const ScratchFolder folder;
  LineReader reader(80);
  ASSERT_TRUE(reader.Open(folder.Write("f.txt", "\xEF\xBB\xBF" "one\ntwo\n")));
  ASSERT_TRUE(reader.Next());
  // One line was already taken, so this pass sees only the second. After Rewind the numbers start
  // at 1 again and the byte order mark is skipped once more.
  const std::vector<Read> once = ReadAll(reader);
  ASSERT_TRUE(reader.Rewind());
  const std::vector<Read> again = ReadAll(reader);
  EXPECT_EQ(once, (std::vector<Read>{{"two", 3, 2}}));
  EXPECT_EQ(again, (std::vector<Read>{{"one", 3, 1}, {"two", 3, 2}}));
}

TEST(LineReader, FileThatCannotBeOpenedSaysWhy) {
  const ScratchFolder folder;
  LineReader reader(80);
  EXPECT_FALSE(reader.Open(folder.Path("none.txt")));
  EXPECT_EQ(reader.error(), folder.Path("none.txt") + ": No such file or directory");
  // Asking for a line after a failed open is allowed and simply gives none.
  EXPECT_FALSE(reader.Next());
}

// The length is separate from the text because a line may arrive already cut: the text is what can
// be quoted, the length what the whole line had.
struct QuoteCase {
  const char* name;
  std::string text;
  uint64_t length;
  std::string quoted;
};

class QuotedLine : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedLine, AtMostEightyCharacters) {
  EXPECT_EQ(QuotedForMessage(GetParam().text, GetParam().length), GetParam().quoted);
}

// Up to 80 characters are quoted, and the byte count is added whenever the quote is not the whole
// line. That can happen to a short text too: "abc" from a line of 9000 bytes is quoted in full and
// still gets the count.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedLine,
    ::testing::Values(
        QuoteCase{"Short", "b", 1, "'b'"},
        QuoteCase{"EightyWhole", std::string(80, 'A'), 80, "'" + std::string(80, 'A') + "'"},
        QuoteCase{"EightyOne", std::string(81, 'A'), 81, "'" + std::string(80, 'A') + "'... (81 bytes)"},
        QuoteCase{"TenMegabytes", std::string(8192, 'A'), 10'485'760, "'" + std::string(80, 'A') + "'... (10485760 bytes)"},
        QuoteCase{"ControlBytesEscaped", std::string("a\0\x01\x7f", 4), 4, "'a\\x00\\x01\\x7f'"},
        QuoteCase{"NulBytes", std::string(8192, '\0'), 104'857'600, [] {
                    std::string q = "'";
                    // The limit counts characters of the line, not of the quote: 80 NUL bytes
                    // become 320 characters of escapes.
                    for (int i = 0; i < 80; ++i) q += "\\x00";
                    return q + "'... (104857600 bytes)";
                  }()},
        QuoteCase{"Utf8CharactersCountAsOne", [] {
                    std::string s;
                    // 81 characters of three bytes each make the 243 bytes given as the length.
                    // The cut falls between characters, after the 80th, not after 80 bytes.
                    for (int i = 0; i < 81; ++i) s += "中";
                    return s;
                  }(), 243, [] {
                    std::string q = "'";
                    for (int i = 0; i < 80; ++i) q += "中";
                    return q + "'... (243 bytes)";
                  }()},
        QuoteCase{"CutShortLine", "abc", 9000, "'abc'... (9000 bytes)"},
        // Bytes that only continue a character, with none to continue, count one each.
        QuoteCase{"StrayContinuationBytes", std::string(100, '\xac'), 100, "'" + std::string(80, '\xac') + "'... (100 bytes)"},
        QuoteCase{"ContinuationBytesAfterACharacter", "\xe4\xb8\xad" + std::string(100, '\xac'), 103,
                  "'\xe4\xb8\xad" + std::string(79, '\xac') + "'... (103 bytes)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane
