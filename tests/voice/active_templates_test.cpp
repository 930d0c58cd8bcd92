/*
 * Checks where a user's voice templates are looked for and which table recognition ends up with.
 * The path cases pass an environment straight to the path functions; the fixture tests put files
 * in a scratch folder and call ChooseTemplates, which returns a table with its source and, when a
 * file was refused, the reason. Tables are compared by their encoded bytes, and a reversed copy of
 * the built-in table plays the user's so that the two sources cannot be confused. The last test
 * covers the mark that a user's table adds to the status text.
 */
#include "voice/active_templates.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "codepage/gbk.h"
#include "tests/support/fifo.h"
#include "tests/voice/wave_fixtures.h"
#include "voice/voice_command.h"

namespace orvane {
namespace {

using testing::ScratchDir;

struct PathCase {
  const char* name;
  // Initialised in the order data home, home folder, named template file.
  UserDataEnvironment env;
  const char* templates;
  const char* takes;
};

class UserPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(UserPaths, FollowTheEnvironment) {
  EXPECT_EQ(UserTemplatePath(GetParam().env), GetParam().templates);
  EXPECT_EQ(UserTakesFolder(GetParam().env), GetParam().takes);
}

// An absolute data home wins; otherwise .local/share under the home folder is used, so the
// relative "data" falls back to /home/u/.local/share. A named file replaces the template path
// only: the takes folder still follows the data home. With nothing to go by, both paths are empty.
INSTANTIATE_TEST_SUITE_P(
    Environments, UserPaths,
    ::testing::Values(
        PathCase{"DataHome", {"/data", "/home/u", ""}, "/data/orvane/voice_templates.bin", "/data/orvane/voice"},
        PathCase{"HomeOnly", {"", "/home/u", ""}, "/home/u/.local/share/orvane/voice_templates.bin",
                 "/home/u/.local/share/orvane/voice"},
        PathCase{"RelativeDataHomeIgnored", {"data", "/home/u", ""},
                 "/home/u/.local/share/orvane/voice_templates.bin", "/home/u/.local/share/orvane/voice"},
        PathCase{"NamedFile", {"/data", "/home/u", "/t/mine.bin"}, "/t/mine.bin", "/data/orvane/voice"},
        PathCase{"Nothing", {"", "", ""}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class ChosenTemplates : public ::testing::Test {
 protected:
  UserDataEnvironment Env() const { return {dir.path(), "", ""}; }
  std::string DefaultPath() const { return dir.path() + "/orvane/voice_templates.bin"; }
  // Writes the bytes unchecked, so a test can plant a damaged table as easily as a sound one.
  void PutTable(const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(dir.path() + "/orvane");
    dir.Write("orvane/voice_templates.bin", std::string(bytes.begin(), bytes.end()));
  }
  // A sound table unlike the built-in one: the records in reverse order.
  static TemplateTable Reversed() {
    TemplateTable t = BuiltInTemplateTable();
    std::reverse(t.begin(), t.end());
    return t;
  }
  ScratchDir dir;
};

TEST_F(ChosenTemplates, BuiltInWhenTheUserHasNone) {
  const ActiveTemplates active = ChooseTemplates(Env());
  EXPECT_EQ(active.source, TemplateSource::kBuiltIn);
  // Having no table at the default place is normal and leaves no refusal, unlike a named file that
  // is absent.
  EXPECT_TRUE(active.refusal.empty());
  EXPECT_EQ(EncodeTemplateTable(active.table), EncodeTemplateTable(BuiltInTemplateTable()));
}

TEST_F(ChosenTemplates, TheUsersTableAtTheDefaultPlace) {
  PutTable(EncodeTemplateTable(Reversed()));
  const ActiveTemplates active = ChooseTemplates(Env());
  EXPECT_EQ(active.source, TemplateSource::kUser);
  EXPECT_EQ(active.path, DefaultPath());
  EXPECT_EQ(EncodeTemplateTable(active.table), EncodeTemplateTable(Reversed()));
}

TEST_F(ChosenTemplates, ADamagedTableIsRefusedForTheBuiltInOne) {
  // Bytes 4 to 7 hold the frame count of record 0. Zeroing them keeps the file's length right, so
  // the refusal has to come from checking the records.
  std::vector<uint8_t> bytes = EncodeTemplateTable(Reversed());
  bytes[4] = 0;  // record 0: no frames
  bytes[5] = bytes[6] = bytes[7] = 0;
  PutTable(bytes);
  const ActiveTemplates active = ChooseTemplates(Env());
  EXPECT_EQ(active.source, TemplateSource::kBuiltIn);
  EXPECT_NE(active.refusal.find(DefaultPath()), std::string::npos) << active.refusal;
  EXPECT_EQ(EncodeTemplateTable(active.table), EncodeTemplateTable(BuiltInTemplateTable()));

  // Recognition goes on with the built-in table and the device's own status text.
  ScratchDir waves;
  const std::string path = waves.Write("w.wav", testing::Wave16(16000, testing::ToneBurst(16000, 700, 4000, 8000)));
  WaveClip clip;
  VoiceCommandResult viaChoice, builtIn;
  ASSERT_EQ(RecognizeVoiceCommand(clip, path, VoicePlayback::kSilent, active, viaChoice), VoiceOutcome::kRecognized);
  // The call without a templates argument is the reference: the same index and status show that
  // the refused table left no trace.
  ASSERT_EQ(RecognizeVoiceCommand(clip, path, VoicePlayback::kSilent, builtIn), VoiceOutcome::kRecognized);
  EXPECT_EQ(viaChoice.templateIndex, builtIn.templateIndex);
  EXPECT_EQ(viaChoice.status, builtIn.status);
}

// The device asks at its start and at every word: a FIFO in the table's place is refused at once,
// and the built-in table answers.
TEST_F(ChosenTemplates, AFifoIsRefusedWithoutWaitingForTheBuiltInOne) {
  std::filesystem::create_directories(dir.path() + "/orvane");
  testing::MakeFifo(DefaultPath());
  // A plain open of a FIFO for reading blocks until a writer appears, so the choice must be made
  // without such an open.
  const ActiveTemplates active = testing::WithoutWaitingOn(DefaultPath(), [&] { return ChooseTemplates(Env()); });
  EXPECT_EQ(active.source, TemplateSource::kBuiltIn);
  EXPECT_EQ(active.refusal, DefaultPath() + ": not a regular file (a FIFO)");
}

TEST_F(ChosenTemplates, ANamedFileWinsAndIsMissedWhenAbsent) {
  // The default place holds the built-in records and the named file the reversed ones, so the
  // content as well as the path tells which file was read.
  PutTable(EncodeTemplateTable(BuiltInTemplateTable()));
  std::string error;
  const std::string named = dir.path() + "/named.bin";
  ASSERT_TRUE(WriteTemplateTable(named, Reversed(), error)) << error;
  UserDataEnvironment env = Env();
  env.templatesFile = named;
  ActiveTemplates active = ChooseTemplates(env);
  EXPECT_EQ(active.source, TemplateSource::kUser);
  EXPECT_EQ(active.path, named);
  EXPECT_EQ(EncodeTemplateTable(active.table), EncodeTemplateTable(Reversed()));

  // A sound table still lies at the default place, yet a missing named file falls back to the
  // built-in table and not to that one, and the refusal names the missing file.
  env.templatesFile = dir.path() + "/gone.bin";
  active = ChooseTemplates(env);
  EXPECT_EQ(active.source, TemplateSource::kBuiltIn);
  EXPECT_NE(active.refusal.find("gone.bin"), std::string::npos);
}

TEST_F(ChosenTemplates, TheStartRemovesWhatAKilledEnrolmentLeftBesideTheTable) {
  PutTable(EncodeTemplateTable(Reversed()));
  // The child exits at once and is reaped, which yields a process id that no longer belongs to a
  // running process. The leftover's name ends in that id, marking its writer as dead. _exit keeps
  // the child from running the test program's exit handlers.
  const pid_t killed = ::fork();
  if (killed == 0) ::_exit(0);
  ::waitpid(killed, nullptr, 0);
  const std::string left = dir.Write("orvane/voice_templates.bin.tmp." + std::to_string(killed), "half a table");
  const ActiveTemplates active = ChooseTemplates(Env());
  EXPECT_EQ(active.source, TemplateSource::kUser);
  EXPECT_FALSE(std::filesystem::exists(left));
}

TEST(RecognizedStatus, MarksTheUsersTableOnly) {
  // Status texts are GBK, so the UTF-8 literals are converted before comparing. Leaving out the
  // source gives the same text as kBuiltIn.
  const std::string word = gbk::FromUtf8("帮助(bangzhu)");
  EXPECT_EQ(RecognizedStatusText(word), gbk::FromUtf8("   输入的语音命令为: [ 帮助(bangzhu) ]"));
  EXPECT_EQ(RecognizedStatusText(word, TemplateSource::kBuiltIn), RecognizedStatusText(word));
  EXPECT_EQ(RecognizedStatusText(word, TemplateSource::kUser),
            gbk::FromUtf8("   输入的语音命令为: [ 帮助(bangzhu) ] (我的语音)"));
}

}  // namespace
}  // namespace orvane
