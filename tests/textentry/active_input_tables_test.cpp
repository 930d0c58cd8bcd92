// The input tables read from the data folder: every rule of the files refused with its message
// (the file, the line, the rule) while the built-in table answers, the same message from the
// build's check, files taken as editors write them, and tables replaced under an open list.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/data_file_cases.h"
#include "tests/support/scratch_folder.h"
#include "tests/textentry/router_fixture.h"
#include "textentry/active_input_tables.h"
#include "textentry/input_table_files.h"

namespace orvane {
namespace {

using testing::Edit;
using Refusal = testing::DataFileRefusal;

size_t Index(const std::string& name) { return testing::KindIndex(InputTableFileKinds(), name); }
const DataFileKind& Kind(const std::string& name) { return InputTableFileKinds()[Index(name)]; }

// The table of `tables` a file stands in for.
const void* TableOf(const InputTables& tables, const std::string& name) {
  if (name == "syllables.txt") return tables.syllables.values;
  if (name == "words2.txt") return tables.words2.words;
  if (name == "words3.txt") return tables.words3.words;
  return tables.words4.words;
}

std::string ReplaceLine(std::string text, int line, const std::string& with) {
  size_t start = 0;
  for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
  return text.replace(start, text.find('\n', start) - start, with);
}

std::string DropLine(std::string text, int line) {
  size_t start = 0;
  for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
  return text.erase(start, text.find('\n', start) - start + 1);
}

std::string FirstLines(const std::string& text, int lines) {
  size_t end = 0;
  for (int i = 0; i < lines; ++i) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

class InputTableFileRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(InputTableFileRefused, WithItsFileLineAndRuleWhileTheBuiltInTableAnswers) {
  const Refusal& r = GetParam();
  testing::ScratchFolder folder;
  const std::string path = folder.Write(r.file, r.edit(Kind(r.file).builtin()));

  const ActiveInputTables active = LoadInputTables(FindDataFolder(folder.path(), {}));
  const DataFileUse& use = active.files[Index(r.file)];
  EXPECT_EQ(use.refusal, path + r.reason);
  EXPECT_EQ(use.path, "");
  EXPECT_EQ(TableOf(*active.tables, r.file), TableOf(BuiltinInputTables(), r.file));

  // The build's check of the file says the same, first.
  DataFileProblems problems(10);
  EXPECT_FALSE(Kind(r.file).check(path, problems));
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems.messages().front(), use.refusal);
}

const Edit kCrLf = [](std::string text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
};

INSTANTIATE_TEST_SUITE_P(
    Rules, InputTableFileRefused,
    ::testing::Values(
        Refusal{"SyllableNotItsRow", "syllables.txt", [](std::string t) { return ReplaceLine(t, 2, "aj\t爱"); },
                ":2: 'aj' where the syllable 'ai' belongs: the rows are the device's 407 syllables in table order"},
        Refusal{"SyllableRowMissing", "syllables.txt", [](std::string t) { return DropLine(t, 12); },
                ":12: 'beng' where the syllable 'ben' belongs: the rows are the device's 407 syllables in table "
                "order"},
        Refusal{"RowAfterTheLastSyllable", "syllables.txt", [](std::string t) { return t + "zzz\t中\n"; },
                ":408: a row after the last of the 407 syllables ('zuo')"},
        Refusal{"TableEndsEarly", "syllables.txt", [](std::string t) { return FirstLines(t, 10); },
                ":11: the table ends after 10 rows; the next of the 407 syllables is 'bei'"},
        Refusal{"RowWithoutTab", "syllables.txt", [](std::string t) { return ReplaceLine(t, 1, "a 啊阿"); },
                ":1: a row is a syllable, one tab and its characters, not 'a 啊阿'"},
        Refusal{"RowWithTwoTabs", "syllables.txt", [](std::string t) { return ReplaceLine(t, 1, "a\t啊\t阿"); },
                ":1: a row is a syllable, one tab and its characters, not 'a\\x09啊\\x09阿'"},
        Refusal{"SyllableWithoutCharacters", "syllables.txt", [](std::string t) { return ReplaceLine(t, 80, "eng\t"); },
                ":80: no characters for 'eng'"},
        Refusal{"CharacterTwiceInARow", "syllables.txt",
                [](std::string t) { return ReplaceLine(t, 1, "a\t啊阿呵啊"); }, ":1: '啊' (U+554A) twice in the row of 'a'"},
        Refusal{"NarrowCharacterInARow", "syllables.txt", [](std::string t) { return ReplaceLine(t, 1, "a\t啊x"); },
                ":1: 'x' (U+0078) is not a full-width GBK character"},
        Refusal{"CharacterOutsideGbk", "syllables.txt", [](std::string t) { return ReplaceLine(t, 1, "a\t啊가"); },
                ":1: '가' (U+AC00) is not a full-width GBK character"},
        Refusal{"NotUtf8", "syllables.txt", [](std::string t) { return ReplaceLine(t, 3, "an\t\xE6\xB1"); },
                ":3: not UTF-8 (byte 4 of 'an\\x09\xE6\xB1')"},
        Refusal{"WordOfAnotherLength", "words2.txt", [](std::string t) { return ReplaceLine(t, 1, "一般般"); },
                ":1: '一般般' has 3 characters; a word of words2.txt has 2"},
        Refusal{"WordsOutOfOrder", "words2.txt", [](std::string t) { return "绿洲\n" + t; },
                ":2: '一般' sorts before '绿洲' on line 1: the binary search needs the words ascending in the "
                "UTF-16LE bytes of their first 1 character"},
        Refusal{"LongWordsOutOfOrder", "words4.txt", [](std::string t) { return ReplaceLine(t, 2, "矿产资源"); },
                ":3: '一分为二' sorts before '矿产资源' on line 2: the binary search needs the words ascending in "
                "the UTF-16LE bytes of their first 3 characters"},
        Refusal{"NarrowCharacterInAWord", "words3.txt", [](std::string t) { return ReplaceLine(t, 5, "一下 "); },
                ":5: ' ' (U+0020) is not a full-width GBK character"},
        Refusal{"NoWords", "words4.txt", [](std::string) { return std::string("\n\r\n"); }, ": no words"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A file that cannot be read at all is refused by the system's reason.
TEST(InputTableFiles, AFolderInPlaceOfAFileIsRefused) {
  testing::ScratchFolder folder;
  std::filesystem::create_directories(folder.Path("words3.txt"));
  const ActiveInputTables active = LoadInputTables(FindDataFolder(folder.path(), {}));
  EXPECT_EQ(active.files[Index("words3.txt")].refusal, folder.Path("words3.txt") + ": Is a directory");
  EXPECT_EQ(active.tables->words3.words, BuiltinInputTables().words3.words);
}

// As editors write them: a byte order mark, CR LF line ends, blank lines; the last line without
// its "\n". The table read is the built-in one, row for row.
TEST(InputTableFiles, TakesFilesAsEditorsWriteThem) {
  testing::ScratchFolder folder;
  for (const DataFileKind& kind : InputTableFileKinds()) {
    std::string text = kind.builtin();
    text.pop_back();
    text.insert(FirstLines(text, 3).size(), "\n\n");
    folder.Write(kind.name, "\xEF\xBB\xBF\n" + kCrLf(text));
  }
  const ActiveInputTables active = LoadInputTables(FindDataFolder(folder.path(), {}));
  for (const DataFileUse& use : active.files) EXPECT_EQ(use.refusal, "") << use.name;
  const InputTables& read = *active.tables;
  const InputTables& builtin = BuiltinInputTables();
  ASSERT_EQ(read.syllables.rows, builtin.syllables.rows);
  for (int i = 0; i < read.syllables.rows; ++i) {
    EXPECT_STREQ(read.syllables.keys[i], builtin.syllables.keys[i]);
    EXPECT_EQ(std::u16string(read.syllables.values[i]), builtin.syllables.values[i]) << i;
  }
  for (auto words : {&InputTables::words2, &InputTables::words3, &InputTables::words4}) {
    ASSERT_EQ((read.*words).count, (builtin.*words).count);
    for (int i = 0; i < (read.*words).count; ++i)
      EXPECT_EQ(std::u16string((read.*words).words[i]), (builtin.*words).words[i]) << i;
  }
}

// Without a data folder nothing is read and every file is built-in.
TEST(InputTableFiles, WithoutADataFolderTheBuiltInTablesAnswer) {
  testing::ScratchFolder folder;
  const ActiveInputTables active = LoadInputTables(FindDataFolder(folder.Path("absent"), {}));
  EXPECT_EQ(active.tables.get(), &BuiltinInputTables());
  ASSERT_EQ(active.files.size(), 4u);
  for (const DataFileUse& use : active.files) {
    EXPECT_EQ(use.path, "");
    EXPECT_EQ(use.refusal, "");
  }
}

// Read again while the device runs (its "Reload data"): an edit is taken, a file spoilt meanwhile
// leaves its table as it was (saying why), a file removed brings the built-in table back.
TEST(InputTableFiles, ReadingAgainKeepsTheTableOfAFileSpoiltMeanwhile) {
  testing::ScratchFolder folder;
  const DataFolder data = FindDataFolder(folder.path(), {});
  const std::string path = folder.Write("words2.txt", "一般\n一半\n");
  const ActiveInputTables first = LoadInputTables(data);
  ASSERT_EQ(first.tables->words2.count, 2);

  folder.Write("words2.txt", "一般\n一半\n一边\n");
  const ActiveInputTables edited = LoadInputTables(data, &first);
  EXPECT_EQ(edited.tables->words2.count, 3);
  EXPECT_EQ(edited.files[Index("words2.txt")].path, path);

  folder.Write("words2.txt", "一般\n一\n");
  const ActiveInputTables spoilt = LoadInputTables(data, &edited);
  EXPECT_EQ(spoilt.tables->words2.words, edited.tables->words2.words);
  EXPECT_EQ(spoilt.files[Index("words2.txt")].path, path);
  EXPECT_EQ(spoilt.files[Index("words2.txt")].refusal, path + ":2: '一' has 1 characters; a word of words2.txt has 2");
  // The syllables were never replaced: a spoilt file of theirs leaves them built-in.
  folder.Write("syllables.txt", "a\n");
  const ActiveInputTables second = LoadInputTables(data, &spoilt);
  EXPECT_EQ(second.tables->syllables.values, BuiltinInputTables().syllables.values);
  EXPECT_EQ(second.tables->words2.words, edited.tables->words2.words);

  std::filesystem::remove(path);
  std::filesystem::remove(folder.Path("syllables.txt"));
  EXPECT_EQ(LoadInputTables(data, &second).tables.get(), &BuiltinInputTables());
}

// Tables replaced while a list from the old ones is open: the list stays readable (its tables
// live as long as it shows), the next composition uses the new tables, and the old ones go then.
TEST(InputTableFiles, TablesReplacedUnderAnOpenListOutliveIt) {
  testing::ScratchFolder folder;
  folder.Write("syllables.txt", ReplaceLine(Kind("syllables.txt").builtin(), 1, "a\t阿啊"));
  std::shared_ptr<const InputTables> loaded = LoadInputTables(FindDataFolder(folder.path(), {})).tables;
  const std::weak_ptr<const InputTables> watch = loaded;

  test::Device d(BuiltinInputTables());
  d.router.SetTables(std::move(loaded));
  d.Keys({"@", "A"});
  EXPECT_EQ(d.Status(), "　汉语全拼:     a|1阿 2啊 ");
  d.router.SetTables(SharedBuiltinInputTables());
  ASSERT_FALSE(watch.expired());
  d.router.UpdateStatusLine();
  EXPECT_EQ(d.Status(), "　汉语全拼:     a|1阿 2啊 ");

  d.Keys({"%", "A"});
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(d.Status().rfind("　汉语全拼:     a|1啊 2阿 ", 0), 0u) << d.Status();
}

}  // namespace
}  // namespace orvane
