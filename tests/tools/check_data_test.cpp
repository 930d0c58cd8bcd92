// check_data, the build's check of the data files it compiles in: it runs the device's own readers,
// so a file the device refuses fails the build with the device's message, problem for problem.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "facedetect/face_model_files.h"
#include "tests/support/scratch_folder.h"
#include "textentry/input_table_files.h"

namespace {

struct CheckRun {
  int status = -1;
  std::string err;
};

CheckRun CheckData(const std::string& name, const std::string& path) {
  const std::string command = std::string(CHECK_DATA) + " " + name + " " + path + " 2>&1";
  CheckRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.err.append(buf, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Lines(const orvane::DataFileProblems& problems) {
  std::string text;
  for (const std::string& message : problems.messages()) text += message + "\n";
  return text;
}

TEST(CheckData, SaysWhatTheDevicesReadersSay) {
  orvane::testing::ScratchFolder folder;
  // Two problems, so that the check is seen to go on past the first.
  const std::string words = folder.Write("words3.txt", "一刀切\n中国\n一月份\nab\n");
  orvane::DataFileProblems wordProblems(10);
  ASSERT_FALSE(orvane::WordFile(3).Read(words, wordProblems));
  ASSERT_EQ(wordProblems.messages().size(), 2u);
  const CheckRun wordRun = CheckData("words3.txt", words);
  EXPECT_EQ(wordRun.status, 1);
  EXPECT_EQ(wordRun.err, Lines(wordProblems));

  const std::string cells = folder.Write("skin_cells.txt", "5\n4\n");
  orvane::DataFileProblems cellProblems(10);
  std::vector<int32_t> read;
  ASSERT_FALSE(orvane::ReadSkinCellFile(cells, read, cellProblems));
  const CheckRun cellRun = CheckData("skin_cells.txt", cells);
  EXPECT_EQ(cellRun.status, 1);
  EXPECT_EQ(cellRun.err, Lines(cellProblems));
}

TEST(CheckData, PassesTheFilesTheBuildCompilesIn) {
  for (const char* file : {"textentry/data/syllables.txt", "textentry/data/words2.txt", "facedetect/data/skin_cells.txt",
                           "resources/face_mask_202.bmp"}) {
    const std::string path = std::string(ORVANE_SOURCE_DIR) + "/" + file;
    const CheckRun run = CheckData(path.substr(path.rfind('/') + 1), path);
    EXPECT_EQ(run.status, 0) << file << ": " << run.err;
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(CheckData("words5.txt", "/dev/null").status, 2);
}

}  // namespace
