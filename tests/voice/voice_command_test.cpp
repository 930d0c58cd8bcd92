#include "voice/voice_command.h"

#include <gtest/gtest.h>

#include "tests/voice/fake_audio_output.h"
#include "tests/voice/wave_fixtures.h"
#include "codepage/gbk.h"
#include "voice/command_templates.h"
#include "voice/command_words.h"

namespace orvane {
namespace {

using namespace orvane::testing;

TEST(CommandWords, AreTheFiftyStoredTexts) {
  EXPECT_EQ(gbk::ToUtf8(CommandWord(0)), "帮助(bangzhu)");
  EXPECT_EQ(gbk::ToUtf8(CommandWord(33)), "试图(shitu)");
  EXPECT_EQ(gbk::ToUtf8(CommandWord(49)), "字体(ziti)");
  // GBK, as the device shows it: 帮 is B0 EF.
  EXPECT_EQ(CommandWord(0).substr(0, 2), "\xB0\xEF");
  for (int i = 0; i < kCommandWordCount; ++i) {
    EXPECT_EQ(gbk::ToUtf8(CommandWord(i)), CommandWordUtf8(i));
    EXPECT_EQ(CommandWordUtf8(i).find('?'), std::string_view::npos);
    if (i > 0) {  // alphabetical by pinyin
      std::string_view a = CommandWordUtf8(i - 1), b = CommandWordUtf8(i);
      EXPECT_LT(a.substr(a.find('(')), b.substr(b.find('('))) << i;
    }
  }
}

TEST(VoiceCommand, StatusTextFrame) {
  EXPECT_EQ(gbk::ToUtf8(RecognizedStatusText(CommandWord(47))), "   输入的语音命令为: [ 预览(yulan) ]");
}

class VoiceCommandFiles : public ::testing::Test {
 protected:
  ScratchDir dir_;
  FakeAudioOutput output_;
  WaveClip clip_{&output_};
  VoiceCommandResult result_;
};

TEST_F(VoiceCommandFiles, LoadFailure) {
  EXPECT_EQ(RecognizeVoiceCommand(clip_, dir_.path() + "/none.wav", true, result_), VoiceOutcome::kLoadFailed);
  EXPECT_STREQ(VoiceOutcomeMessage(VoiceOutcome::kLoadFailed), "Failed to load the file");
  EXPECT_EQ(output_.opens, 0);
}

TEST_F(VoiceCommandFiles, OtherWidthsArePlayedNotRecognised) {
  for (uint16_t bits : {8, 24}) {
    std::string path = dir_.Write("w.wav", Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 8000, bits)) +
                                                            Chunk("data", std::string(8000 * bits / 8, '\x40'))));
    EXPECT_EQ(RecognizeVoiceCommand(clip_, path, true, result_), VoiceOutcome::kNotSixteenBit);
  }
  EXPECT_EQ(output_.opens, 2);
  EXPECT_STREQ(VoiceOutcomeMessage(VoiceOutcome::kNotSixteenBit), "8-bit sampled wave can not to be recognized");
}

TEST_F(VoiceCommandFiles, SilenceHasNoSpeech) {
  std::string path = dir_.Write("s.wav", Wave16(16000, std::vector<int16_t>(16000, 0)));
  EXPECT_EQ(RecognizeVoiceCommand(clip_, path, false, result_), VoiceOutcome::kNoSpeech);
  EXPECT_EQ(result_.utterance.frame_count, 0u);
  EXPECT_EQ(output_.opens, 0);
}

TEST_F(VoiceCommandFiles, RecognisesAndWordsTheResult) {
  std::string path = dir_.Write("t.wav", Wave16(16000, ToneBurst(16000, 440, 4000, 9000)));
  ASSERT_EQ(RecognizeVoiceCommand(clip_, path, true, result_), VoiceOutcome::kRecognized);
  EXPECT_GT(result_.utterance.frame_count, 20u);
  EXPECT_EQ(result_.word, CommandWord(result_.word_index));
  EXPECT_EQ(result_.word_index, CommandTemplates()[result_.template_index].word_index);
  EXPECT_EQ(result_.status, RecognizedStatusText(result_.word));
  // The sound played is the recording as loaded, not as rescaled.
  EXPECT_EQ(output_.played.size(), clip_.DataSize());
  EXPECT_NE(output_.played, std::vector<uint8_t>(clip_.Data(), clip_.Data() + clip_.DataSize()));
}

}  // namespace
}  // namespace orvane
