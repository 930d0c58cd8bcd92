// The data folder as a user meets it through `orvane`: the built-in files exported, edited and
// read back by keys and detect, a refused file said with the built-in one answering, and
// `orvane data` telling and checking which files are in use.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/orvane_run.h"

namespace {

using orvane::testing::CommandRun;
using orvane::testing::RunOrvane;
using orvane::testing::ScratchFolder;

const char* const kFiles[] = {"syllables.txt", "words2.txt", "words3.txt", "words4.txt",
                              "face_template_201.bmp", "face_mask_202.bmp", "skin_cells.txt"};
const char* const kTreeFiles[] = {"textentry/data/syllables.txt", "textentry/data/words2.txt",
                                  "textentry/data/words3.txt", "textentry/data/words4.txt",
                                  "resources/face_template_201.bmp", "resources/face_mask_202.bmp",
                                  "facedetect/data/skin_cells.txt"};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// ORVANE_DATA for some runs of a test.
class DataEnvironment {
 public:
  explicit DataEnvironment(const std::string& folder) { ::setenv("ORVANE_DATA", folder.c_str(), 1); }
  ~DataEnvironment() { ::unsetenv("ORVANE_DATA"); }
};

// The user's data folder is a scratch one, empty unless a test fills it: the data folder of whoever
// runs the tests never counts.
class DataCommand : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_DATA_HOME", scratch.Path("xdg").c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }

  ScratchFolder scratch;
};

std::string Exported(const ScratchFolder& scratch) {
  const std::string dir = scratch.Path("data");
  const CommandRun run = RunOrvane("data export " + dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return dir;
}

std::string LastStatus(const std::string& out) {
  const size_t at = out.rfind("\"status\": ");
  return out.substr(at, out.find(", \"closed\"", at) - at);
}

TEST_F(DataCommand, ExportWritesTheTreesFilesAndNeverOverwrites) {
  const std::string dir = scratch.Path("new/data");
  const CommandRun run = RunOrvane("data export " + dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string listed;
  for (size_t i = 0; i < std::size(kFiles); ++i) {
    listed += dir + "/" + kFiles[i] + "\n";
    EXPECT_EQ(Read(dir + "/" + kFiles[i]), Read(std::string(ORVANE_SOURCE_DIR) + "/" + kTreeFiles[i])) << kFiles[i];
  }
  EXPECT_EQ(run.out, listed);

  // An edited file is the user's work: a second export keeps it.
  Write(dir + "/words2.txt", "一般\n");
  const CommandRun again = RunOrvane("data export " + dir);
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("orvane data export: " + dir + "/words2.txt: kept as it is"), std::string::npos)
      << again.err;
  EXPECT_EQ(Read(dir + "/words2.txt"), "一般\n");
}

// A character moved to the front of its syllable's row is offered first (and painted so in the
// screenshot), through --data, through ORVANE_DATA and from the user's data folder; without the file
// the built-in row is back.
TEST_F(DataCommand, AnEditedSyllableRowIsWhatKeysOffer) {
  const std::string dir = Exported(scratch);
  std::string syllables = Read(dir + "/syllables.txt");
  const size_t row = syllables.find("\nzhong\t") + 7;
  const std::string bell = "钟";
  syllables.erase(syllables.find(bell, row), bell.size());
  syllables.insert(row, bell);
  Write(dir + "/syllables.txt", syllables);

  const std::string keys = " keys @ Z H O N G";
  const std::string edited = "\"status\": \"　汉语全拼: zhong|1钟 2中 3重 4种 5肿 6众 7终 8盅 9忠 0仲 \"";
  const std::string builtin = "\"status\": \"　汉语全拼: zhong|1中 2重 3种 4钟 5肿 6众 7终 8盅 9忠 0仲 \"";
  EXPECT_EQ(LastStatus(RunOrvane(keys).out), builtin);
  EXPECT_EQ(LastStatus(RunOrvane("--data " + dir + keys).out), edited);
  // The screenshot paints the device as the keys left it, with the same tables.
  const std::string shot = " keys --screenshot " + scratch.Path("shot.png") + " @ Z H O N G";
  ASSERT_EQ(RunOrvane(shot).exitCode, 0);
  const std::string builtinShot = Read(scratch.Path("shot.png"));
  ASSERT_EQ(RunOrvane("--data " + dir + shot).exitCode, 0);
  EXPECT_NE(Read(scratch.Path("shot.png")), builtinShot);
  {
    DataEnvironment data(dir);
    EXPECT_EQ(LastStatus(RunOrvane(keys).out), edited);
  }
  std::filesystem::create_directories(scratch.Path("xdg/orvane"));
  std::filesystem::rename(dir, scratch.Path("xdg/orvane/data"));
  EXPECT_EQ(LastStatus(RunOrvane(keys).out), edited);
  std::filesystem::remove(scratch.Path("xdg/orvane/data/syllables.txt"));
  EXPECT_EQ(LastStatus(RunOrvane(keys).out), builtin);
}

// A refused file is said, naming the file, the line and the rule, and the built-in table answers.
TEST_F(DataCommand, ARefusedFileIsSaidAndTheBuiltInTableAnswers) {
  const std::string dir = scratch.Path("data");
  std::filesystem::create_directories(dir);
  Write(dir + "/syllables.txt", "a\t啊\nai\t爱爱\n");

  const std::string keys = " keys @ Z H O N G";
  const CommandRun run = RunOrvane("--data " + dir + keys);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, RunOrvane(keys).out);
  EXPECT_EQ(run.err, "orvane keys: " + dir +
                         "/syllables.txt:2: '爱' (U+7231) twice in the row of 'ai' (the built-in syllables.txt "
                         "answers)\n");

  const CommandRun data = RunOrvane("--data " + dir + " data");
  EXPECT_EQ(data.exitCode, 0);
  EXPECT_EQ(data.out, "data folder: " + dir + " (ORVANE_DATA)\n"
                      "syllables.txt: built-in (refused: " + dir +
                      "/syllables.txt:2: '爱' (U+7231) twice in the row of 'ai')\n"
                      "words2.txt: built-in\nwords3.txt: built-in\nwords4.txt: built-in\n"
                      "face_template_201.bmp: built-in\nface_mask_202.bmp: built-in\nskin_cells.txt: built-in\n");
}

TEST_F(DataCommand, CheckSaysPerFileOkOrItsFirstProblems) {
  const std::string dir = Exported(scratch);
  Write(dir + "/words3.txt", "一刀切\n中国\n一月份\n");
  std::filesystem::remove(dir + "/words4.txt");
  Write(dir + "/word2.txt", "一般\n");

  const CommandRun run = RunOrvane("data check " + dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, dir + "/syllables.txt: ok\n" + dir + "/words2.txt: ok\n" + dir +
                         "/words3.txt:2: '中国' has 2 characters; a word of words3.txt has 3\n" + dir +
                         "/words4.txt: absent (the built-in one answers)\n" + dir +
                         "/face_template_201.bmp: ok\n" + dir + "/face_mask_202.bmp: ok\n" + dir +
                         "/skin_cells.txt: ok\n" + dir +
                         "/word2.txt: not one of the device's data files (nothing reads it)\n");

  std::filesystem::remove(dir + "/words3.txt");
  EXPECT_EQ(RunOrvane("data check " + dir).exitCode, 0);
  EXPECT_EQ(RunOrvane("data check " + scratch.Path("gone")).exitCode, 1);
  EXPECT_EQ(RunOrvane("data check").exitCode, 2);
}

TEST_F(DataCommand, AFolderNamedButMissingIsSaid) {
  const std::string gone = scratch.Path("gone");
  const CommandRun named = RunOrvane("--data " + gone + " keys A");
  EXPECT_EQ(named.exitCode, 1);
  EXPECT_EQ(named.err, "orvane: --data " + gone + ": No such file or directory\n");
  EXPECT_EQ(named.out, "");

  DataEnvironment data(gone);
  const CommandRun run = RunOrvane("keys A");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "orvane keys: " + gone + ": No such file or directory (named by ORVANE_DATA)\n");
}

// A photograph of the built-in template itself, scaled up in skin colours: the built-in model
// finds its face; a model whose template is the template's negative does not.
std::string FacePhotograph(const std::string& templateBmp, const std::string& path) {
  constexpr int kSide = 39, kScale = 4, kWidth = 200, kHeight = 200;
  const auto templateGrey = [&](int x, int top) {
    const uint32_t offset = static_cast<unsigned char>(templateBmp[10]) | static_cast<unsigned char>(templateBmp[11]) << 8;
    return static_cast<unsigned char>(templateBmp[offset + (kSide - 1 - top) * 120 + x * 3]);
  };
  const int skin[3] = {140, 172, 224};  // blue, green, red
  const uint32_t stride = (kWidth * 3 + 3) & ~3u;
  std::string bmp = "BM";
  const auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>(v >> (8 * i)));
  };
  put32(54 + stride * kHeight), put32(0), put32(54), put32(40), put32(kWidth), put32(kHeight);
  bmp += std::string("\x01\x00\x18\x00", 4);
  for (int i = 0; i < 6; ++i) put32(0);
  for (int row = kHeight - 1; row >= 0; --row) {
    for (int x = 0; x < kWidth; ++x) {
      const int tx = (x - (kWidth - kSide * kScale) / 2) / kScale, ty = (row - (kHeight - kSide * kScale) / 2) / kScale;
      const double dx = (x - kWidth / 2.0) / (kWidth / 3.2), dy = (row - kHeight / 2.0) / (kHeight / 2.6);
      for (int c = 0; c < 3; ++c) {
        int value = dx * dx + dy * dy <= 1 ? skin[c] : (c == 0 ? 160 : c == 1 ? 70 : 40);
        if (tx >= 8 && tx <= 30 && ty >= 8 && ty <= 30) value = std::min(255, skin[c] * templateGrey(tx, ty) / 170);
        bmp.push_back(static_cast<char>(value));
      }
    }
    bmp.append(stride - kWidth * 3, '\0');
  }
  Write(path, bmp);
  return path;
}

TEST_F(DataCommand, AReplacedFaceTemplateChangesWhatDetectAndKeysFind) {
  const std::string dir = Exported(scratch);
  const std::string photo = FacePhotograph(Read(dir + "/face_template_201.bmp"), scratch.Path("face.bmp"));

  const CommandRun builtin = RunOrvane("detect " + photo);
  ASSERT_EQ(builtin.exitCode, 0) << builtin.err;
  ASSERT_NE(builtin.out.find("\"marked\":1"), std::string::npos) << builtin.out;
  const CommandRun exported = RunOrvane("--data " + dir + " detect " + photo);
  EXPECT_EQ(exported.out, builtin.out);
  EXPECT_EQ(exported.err, "");

  std::string negative = Read(dir + "/face_template_201.bmp");
  for (size_t i = 54; i < negative.size(); ++i) negative[i] = static_cast<char>(255 - static_cast<unsigned char>(negative[i]));
  Write(dir + "/face_template_201.bmp", negative);
  const CommandRun replaced = RunOrvane("--data " + dir + " detect " + photo);
  EXPECT_EQ(replaced.exitCode, 0);
  EXPECT_NE(replaced.out, builtin.out);
  EXPECT_NE(replaced.out.find("\"marked\":0"), std::string::npos) << replaced.out;
  // A key script's photograph is detected with the same model.
  const std::string script = scratch.Write("face.keys", "$F " + photo + "\n");
  EXPECT_NE(RunOrvane("keys --script " + script).out.find("\"marked\":1"), std::string::npos);
  const CommandRun keys = RunOrvane("--data " + dir + " keys --script " + script);
  EXPECT_NE(keys.out.find("\"marked\":0"), std::string::npos) << keys.out;

  std::filesystem::remove(dir + "/face_template_201.bmp");
  EXPECT_EQ(RunOrvane("--data " + dir + " detect " + photo).out, builtin.out);
}

}  // namespace
