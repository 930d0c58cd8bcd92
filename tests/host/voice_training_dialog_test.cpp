#include "host/voice_training_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/voice/enrolment_fixtures.h"
#include "tests/voice/fake_audio_input.h"
#include "tests/voice/fake_audio_output.h"
#include "voice/command_words.h"
#include "voice/wave_header.h"

namespace orvane {
namespace {

using namespace orvane::testing;

class TrainingDialogTest : public ::testing::Test {
 protected:
  UserDataEnvironment Env() const { return {userData.path(), "", ""}; }
  // Records one take of the shown word from what the fake input holds next;
  // returns the polls it took.
  int RecordTake(VoiceTrainingDialog& dialog, bool redo = false) {
    redo ? dialog.Redo() : dialog.Record();
    int polls = 0;
    while (dialog.IsRecording() && polls < 1000) {
      dialog.Poll();
      ++polls;
    }
    return polls;
  }
  ScratchDir userData;
  FakeAudioInput input;
  FakeAudioOutput output;
};

TEST_F(TrainingDialogTest, WalksTheWordsKeepsTheTakesAndBuildsTheTable) {
  VoiceTrainingDialog dialog(&input, &output, Env());
  EXPECT_EQ(dialog.takesFolder(), userData.path() + "/orvane/voice");
  EXPECT_EQ(dialog.tablePath(), userData.path() + "/orvane/voice_templates.bin");
  EXPECT_EQ(dialog.wordText(), QStringLiteral("帮助(bangzhu)"));
  for (int w = 0; w < kCommandWordCount; ++w) {
    ASSERT_EQ(dialog.word(), w);
    for (int t = 0; t < 2; ++t) {
      input.recordings.push_back(WordTake(w, t));
      RecordTake(dialog);
    }
    EXPECT_EQ(dialog.TakesOf(w), 2);
    // Each take played back as it was kept.
    EXPECT_EQ(output.format.samplesPerSec, kRecordingRate);
    EXPECT_EQ(output.format.bitsPerSample, 16);
    dialog.NextWord();
  }
  EXPECT_EQ(dialog.word(), kCommandWordCount - 1);  // no word past the last
  EXPECT_EQ(input.starts, 100);
  EXPECT_EQ(input.stops, 100);

  ASSERT_TRUE(dialog.BuildTable()) << dialog.statusText().toStdString();
  EXPECT_TRUE(dialog.statusText().contains(QStringLiteral("100 of 100"))) << dialog.statusText().toStdString();
  // The device now answers with it.
  const ActiveTemplates active = ChooseTemplates(Env());
  EXPECT_EQ(active.source, TemplateSource::kUser);
  // The same table as `orvane enroll` makes from the kept takes.
  Enrolment enrolment;
  std::string error;
  ASSERT_TRUE(EnrolFolder(dialog.takesFolder(), enrolment, error));
  EXPECT_EQ(EncodeTemplateTable(active.table), EncodeTemplateTable(enrolment.table));
}

TEST_F(TrainingDialogTest, AWordWithoutATakeKeepsTheTableUnmade) {
  VoiceTrainingDialog dialog(&input, &output, Env());
  for (int w = 0; w < kCommandWordCount; ++w) {
    if (w != 30) {
      input.recordings.push_back(WordTake(w, 0));
      RecordTake(dialog);
    }
    dialog.NextWord();
  }
  EXPECT_FALSE(dialog.BuildTable());
  EXPECT_EQ(dialog.word(), 30);  // shown, to be recorded
  EXPECT_FALSE(std::filesystem::exists(dialog.tablePath()));
}

TEST_F(TrainingDialogTest, StopsOnSilenceOrAfterTwoSeconds) {
  VoiceTrainingDialog dialog(&input, &output, Env());
  // Half a second of word, then silence: done half a second into the silence.
  input.recordings.push_back(WordTake(3, 0));
  RecordTake(dialog);
  WaveHeader header;
  ASSERT_TRUE(ReadWaveHeader(dialog.TakePath(0, 1), header));
  EXPECT_LT(header.dataSize, 2 * TakeRecorder::kMaxSamples);
  EXPECT_GT(header.dataSize, 2 * kRecordingRate);  // a quarter second before, the word, half a second after

  // A word that never falls silent is cut at two seconds.
  std::vector<int16_t> endless;
  for (int i = 0; i < 6; ++i) {
    const std::vector<int16_t> part = WordTake(40, i, 1.0);
    endless.insert(endless.end(), part.begin() + kTakeRate / 4, part.end() - kTakeRate / 4);
  }
  input.recordings.push_back(endless);
  dialog.NextWord();
  RecordTake(dialog);
  ASSERT_TRUE(ReadWaveHeader(dialog.TakePath(1, 1), header));
  EXPECT_EQ(header.dataSize, 2 * TakeRecorder::kMaxSamples);
  EXPECT_EQ(header.format.samplesPerSec, kRecordingRate);
  EXPECT_EQ(header.format.channels, 1);
}

TEST_F(TrainingDialogTest, RedoReplacesTheLastTakeAndSilenceKeepsNothing) {
  VoiceTrainingDialog dialog(&input, &output, Env());
  input.recordings.push_back(WordTake(0, 0));
  RecordTake(dialog);
  input.recordings.push_back(WordTake(0, 1, 0.8));
  RecordTake(dialog, /*redo=*/true);
  EXPECT_EQ(dialog.TakesOf(0), 1);
  WaveHeader header;
  ASSERT_TRUE(ReadWaveHeader(dialog.TakePath(0, 1), header));
  EXPECT_GT(header.dataSize, 2 * (kRecordingRate / 4 + kRecordingRate * 8 / 10));  // the longer, second take

  const int writes = output.writes;
  dialog.PlayBack();
  EXPECT_EQ(output.writes, writes + 1);
  EXPECT_EQ(output.played.size(), header.dataSize);

  // Two seconds of nothing: no take, and a word about it.
  RecordTake(dialog);
  EXPECT_EQ(dialog.TakesOf(0), 1);
  EXPECT_TRUE(dialog.statusText().contains(QStringLiteral("Nothing was heard")));
}

TEST_F(TrainingDialogTest, NoMicrophoneIsAMessage) {
  input.startError = "No microphone found";
  VoiceTrainingDialog dialog(&input, &output, Env());
  dialog.Record();
  EXPECT_FALSE(dialog.IsRecording());
  EXPECT_EQ(dialog.statusText(), QStringLiteral("No microphone found"));
  EXPECT_EQ(dialog.TakesOf(0), 0);
  dialog.Poll();  // harmless
  EXPECT_FALSE(dialog.BuildTable());
}

TEST_F(TrainingDialogTest, AFolderOrTableThatCannotBeMadeIsNamedWithTheSystemsReason) {
  // A file where the data folder should be: no take can be kept.
  const std::string file = userData.Write("file", "not a folder");
  VoiceTrainingDialog blocked(&input, &output, {file, "", ""});
  input.recordings.push_back(WordTake(0, 0));
  RecordTake(blocked);
  EXPECT_EQ(blocked.TakesOf(0), 0);
  const std::string status = blocked.statusText().toStdString();
  EXPECT_NE(status.find(file + "/orvane/voice"), std::string::npos) << status;
  EXPECT_NE(status.find("Not a directory"), std::string::npos) << status;

  // Every word has its take, but a folder stands where the table should be written.
  std::filesystem::create_directories(userData.path() + "/data/orvane");
  ScratchDir takes;
  WriteTakes(takes, 1);
  std::filesystem::create_directory_symlink(takes.path(), userData.path() + "/data/orvane/voice");
  const std::string table = userData.path() + "/table.bin";
  std::filesystem::create_directory(table);
  VoiceTrainingDialog dialog(&input, &output, {userData.path() + "/data", "", table});
  EXPECT_FALSE(dialog.BuildTable());
  const std::string refused = dialog.statusText().toStdString();
  EXPECT_NE(refused.find(table + ": cannot be written: Is a directory"), std::string::npos) << refused;
}

}  // namespace
}  // namespace orvane
