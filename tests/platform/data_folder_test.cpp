// Where the data folder is and whether it is there: ORVANE_DATA or data/ in the user's data folder,
// a named folder that is missing said once, the default place missing being no fault.
#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/data_file.h"
#include "tests/support/scratch_folder.h"

namespace orvane {
namespace {

TEST(DataFolder, NamedFolderIsUsedAndAMissingOneIsSaid) {
  testing::ScratchFolder scratch;
  // A folder named in the first argument wins over the user's folders in the second, though those
  // are filled in as well.
  const DataFolder named = FindDataFolder(scratch.path(), {"/xdg", "", "/home/u"});
  EXPECT_EQ(named.path, scratch.path());
  EXPECT_TRUE(named.named);
  EXPECT_TRUE(named.present);
  EXPECT_EQ(named.problem, "");

  // A named folder that is missing is not replaced by the default place: it is reported, with the
  // system's reason and the variable that named it.
  const DataFolder missing = FindDataFolder(scratch.Path("gone"), {});
  EXPECT_FALSE(missing.present);
  EXPECT_EQ(missing.problem, scratch.Path("gone") + ": No such file or directory (named by ORVANE_DATA)");

  // Existing is not enough; a plain file under that name counts as not present.
  const DataFolder file = FindDataFolder(scratch.Write("a_file", "x"), {});
  EXPECT_FALSE(file.present);
  EXPECT_EQ(file.problem, scratch.Path("a_file") + ": Not a directory (named by ORVANE_DATA)");
}

TEST(DataFolder, DefaultPlaceFollowsTheUserDataFolderAndMayBeAbsent) {
  testing::ScratchFolder scratch;
  // An empty first argument means that no folder was named. The first of the user's folders is
  // then used, and the home folder beside it plays no part.
  const DataFolder absent = FindDataFolder("", {scratch.path(), "", "/home/u"});
  EXPECT_EQ(absent.path, scratch.path() + "/orvane/data");
  EXPECT_FALSE(absent.named);
  EXPECT_FALSE(absent.present);
  EXPECT_EQ(absent.problem, "");

  std::filesystem::create_directories(absent.path);
  EXPECT_TRUE(FindDataFolder("", {scratch.path(), "", "/home/u"}).present);
  // With nothing to build a path from, the result is empty, not a path relative to the working
  // folder.
  EXPECT_EQ(FindDataFolder("", {"", "", ""}).path, "");
}

// A file is present when its name is there, a link to nowhere too (it is refused when read, never
// silently taken for absent).
TEST(DataFolder, FileInTheFolder) {
  testing::ScratchFolder scratch;
  const DataFolder folder = FindDataFolder(scratch.path(), {});
  scratch.Write("words2.txt", "");
  // The link's target does not exist, so a check that follows links would miss this name.
  ASSERT_EQ(::symlink("nowhere", scratch.Path("words3.txt").c_str()), 0);
  EXPECT_EQ(DataFileIn(folder, "words2.txt"), scratch.Path("words2.txt"));
  EXPECT_EQ(DataFileIn(folder, "words3.txt"), scratch.Path("words3.txt"));
  EXPECT_EQ(DataFileIn(folder, "words4.txt"), "");
  // A folder that is not present gives no file.
  EXPECT_EQ(DataFileIn(FindDataFolder(scratch.Path("gone"), {}), "words2.txt"), "");
}

TEST(DataFolder, DescribesWhichFileAnswersForEachKind) {
  // The four entries cover each pairing of a path in use with a problem: a file read, nothing
  // found, a file refused with the built-in data answering, and a file refused while its earlier
  // contents stay in use.
  const DataFolder folder{"/d", true, true, ""};
  EXPECT_EQ(DescribeDataFiles(folder, {{"words2.txt", "/d/words2.txt", ""},
                                       {"words3.txt", "", ""},
                                       {"words4.txt", "", "/d/words4.txt:3: no words"},
                                       {"skin_cells.txt", "/d/skin_cells.txt", "/d/skin_cells.txt: no cells"}}),
            "data folder: /d (ORVANE_DATA)\n"
            "words2.txt: /d/words2.txt\n"
            "words3.txt: built-in\n"
            "words4.txt: built-in (refused: /d/words4.txt:3: no words)\n"
            "skin_cells.txt: /d/skin_cells.txt as read before (refused now: /d/skin_cells.txt: no cells)\n");
  // A folder that was not named gets no mention of the variable, and one that is not present is
  // marked absent.
  EXPECT_EQ(DescribeDataFiles({"/home/u/.local/share/orvane/data", false, false, ""}, {}),
            "data folder: /home/u/.local/share/orvane/data (absent)\n");
}

TEST(DataFolder, ProblemsStopAtTheirLimit) {
  // With a limit of 2 the list is full after the second problem, and the third is dropped without
  // trace. Line number 0 stands for the file as a whole and is left out of the text.
  DataFileProblems problems(2);
  problems.Add("/f", 3, "first");
  EXPECT_FALSE(problems.full());
  problems.Add("/f", 0, "second");
  problems.Add("/f", 9, "third");
  EXPECT_TRUE(problems.full());
  EXPECT_EQ(problems.messages(), (std::vector<std::string>{"/f:3: first", "/f: second"}));
}

}  // namespace
}  // namespace orvane
