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
  ScratchDir m_dir;
  FakeAudioOutput m_output;
  WaveClip m_clip{&m_output};
  VoiceCommandResult m_result;
};

TEST_F(VoiceCommandFiles, LoadFailure) {
  EXPECT_EQ(RecognizeVoiceCommand(m_clip, m_dir.path() + "/none.wav", true, m_result), VoiceOutcome::kLoadFailed);
  EXPECT_STREQ(VoiceOutcomeMessage(VoiceOutcome::kLoadFailed), "Failed to load the file");
  EXPECT_EQ(m_output.opens, 0);
}

TEST_F(VoiceCommandFiles, OtherWidthsArePlayedNotRecognised) {
  for (uint16_t bits : {8, 24}) {
    std::string path = m_dir.Write("w.wav", Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 8000, bits)) +
                                                            Chunk("data", std::string(8000 * bits / 8, '\x40'))));
    EXPECT_EQ(RecognizeVoiceCommand(m_clip, path, true, m_result), VoiceOutcome::kNotSixteenBit);
  }
  EXPECT_EQ(m_output.opens, 2);
  EXPECT_STREQ(VoiceOutcomeMessage(VoiceOutcome::kNotSixteenBit), "8-bit sampled wave can not to be recognized");
}

TEST_F(VoiceCommandFiles, SilenceHasNoSpeech) {
  std::string path = m_dir.Write("s.wav", Wave16(16000, std::vector<int16_t>(16000, 0)));
  EXPECT_EQ(RecognizeVoiceCommand(m_clip, path, false, m_result), VoiceOutcome::kNoSpeech);
  EXPECT_EQ(m_result.utterance.frameCount, 0u);
  EXPECT_EQ(m_output.opens, 0);
}

TEST_F(VoiceCommandFiles, RecognisesAndWordsTheResult) {
  std::string path = m_dir.Write("t.wav", Wave16(16000, ToneBurst(16000, 440, 4000, 9000)));
  ASSERT_EQ(RecognizeVoiceCommand(m_clip, path, true, m_result), VoiceOutcome::kRecognized);
  EXPECT_GT(m_result.utterance.frameCount, 20u);
  EXPECT_EQ(m_result.word, CommandWord(m_result.wordIndex));
  EXPECT_EQ(m_result.wordIndex, CommandTemplates()[m_result.templateIndex].wordIndex);
  EXPECT_EQ(m_result.status, RecognizedStatusText(m_result.word));
  // The sound played is the recording as loaded, not as rescaled.
  EXPECT_EQ(m_output.played.size(), m_clip.DataSize());
  EXPECT_NE(m_output.played, std::vector<uint8_t>(m_clip.Data(), m_clip.Data() + m_clip.DataSize()));
}

}  // namespace
}  // namespace orvane
