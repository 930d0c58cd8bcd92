/*
 * Runs spoken-command recognition on WAV files written to a scratch folder and compares the
 * outcome, the result fields and what reached a fake audio output. The calls show one path: the
 * length is judged from the header, the clip is loaded and played if asked, and then 16-bit
 * samples are analysed and matched to a stored word. An early exit at one stage leaves the later
 * ones undone, so the counts of opens and writes show how far a call came. The tables of words and
 * messages are checked without a file.
 */
#include "voice/voice_command.h"

#include <gtest/gtest.h>

#include "tests/support/fifo.h"
#include "tests/voice/fake_audio_output.h"
#include "tests/voice/wave_fixtures.h"
#include "codepage/gbk.h"
#include "voice/command_templates.h"
#include "voice/command_words.h"
#include "voice/wave_header.h"

namespace orvane {
namespace {

using namespace orvane::testing;

TEST(CommandWords, AreTheFiftyStoredTexts) {
  EXPECT_EQ(gbk::ToUtf8(CommandWord(0)), "帮助(bangzhu)");
  EXPECT_EQ(gbk::ToUtf8(CommandWord(33)), "试图(shitu)");
  EXPECT_EQ(gbk::ToUtf8(CommandWord(49)), "字体(ziti)");
  // GBK, as the device shows it: 帮 is B0 EF.
  EXPECT_EQ(CommandWord(0).substr(0, 2), "\xB0\xEF");
  // Index 0 has no predecessor, so the order check starts at 1, while the GBK round trip covers
  // the whole table.
  for (int i = 0; i < kCommandWordCount; ++i) {
    const std::string text = gbk::ToUtf8(CommandWord(i));
    // Nothing lost on the way into GBK: no stand-in characters, and back again unchanged.
    EXPECT_EQ(text.find('?'), std::string::npos) << i;
    EXPECT_EQ(gbk::FromUtf8(text), CommandWord(i)) << i;
    if (i > 0) {  // alphabetical by pinyin
      const std::string before = gbk::ToUtf8(CommandWord(i - 1));
      // The comparison starts at the bracket, so the pinyin decides and not the characters before
      // it. Being strict, it also rejects two neighbours with the same reading.
      EXPECT_LT(before.substr(before.find('(')), text.substr(text.find('('))) << i;
    }
  }
  // An index outside 0 to kCommandWordCount - 1 falls back to word 0, on both sides of the range.
  EXPECT_EQ(CommandWord(-1), CommandWord(0));
  EXPECT_EQ(CommandWord(kCommandWordCount), CommandWord(0));
}

TEST(VoiceCommand, StatusTextFrame) {
  EXPECT_EQ(gbk::ToUtf8(RecognizedStatusText(CommandWord(47))), "   输入的语音命令为: [ 预览(yulan) ]");
}

class VoiceCommandFiles : public ::testing::Test {
 protected:
  // The clip keeps a pointer to m_output and closes a running playback when destroyed. Members are
  // destroyed in reverse order, so m_output has to stay declared before m_clip.
  ScratchDir m_dir;
  FakeAudioOutput m_output;
  WaveClip m_clip{&m_output};
  VoiceCommandResult m_result;
};

TEST_F(VoiceCommandFiles, LoadFailure) {
  EXPECT_EQ(RecognizeVoiceCommand(m_clip, m_dir.path() + "/none.wav", VoicePlayback::kPlayWhenLoaded, m_result),
            VoiceOutcome::kLoadFailed);
  EXPECT_STREQ(VoiceOutcomeMessage(VoiceOutcome::kLoadFailed), "Failed to load the file");
  // Playback was asked for, but a failed load ends the call before the output is opened.
  EXPECT_EQ(m_output.opens, 0);
}

// A FIFO chosen in the pane's file dialog would hold the device's key for ever.
TEST_F(VoiceCommandFiles, AFifoIsRefusedWithoutWaiting) {
  const std::string fifo = testing::MakeFifo(m_dir.path() + "/word.wav");
  EXPECT_EQ(testing::WithoutWaitingOn(
                fifo, [&] { return RecognizeVoiceCommand(m_clip, fifo, VoicePlayback::kPlayWhenLoaded, m_result); }),
            VoiceOutcome::kLoadFailed);
  EXPECT_EQ(m_output.opens, 0);
}

TEST_F(VoiceCommandFiles, OtherWidthsArePlayedNotRecognised) {
  // The data is 8000 x bits / 8 bytes, so each width gives one second: 8000 bytes at 8 bits and
  // 24000 at 24.
  for (uint16_t bits : {8, 24}) {
    std::string path = m_dir.Write("w.wav", Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 8000, bits)) +
                                                            Chunk("data", std::string(8000 * bits / 8, '\x40'))));
    EXPECT_EQ(RecognizeVoiceCommand(m_clip, path, VoicePlayback::kPlayWhenLoaded, m_result),
              VoiceOutcome::kNotSixteenBit);
  }
  // One open per width: the sound is played although the outcome is a refusal to recognise it.
  EXPECT_EQ(m_output.opens, 2);
  EXPECT_STREQ(VoiceOutcomeMessage(VoiceOutcome::kNotSixteenBit), "8-bit sampled wave can not to be recognized");
}

TEST_F(VoiceCommandFiles, SilenceHasNoSpeech) {
  std::string path = m_dir.Write("s.wav", Wave16(16000, std::vector<int16_t>(16000, 0)));
  EXPECT_EQ(RecognizeVoiceCommand(m_clip, path, VoicePlayback::kSilent, m_result), VoiceOutcome::kNoSpeech);
  EXPECT_EQ(m_result.utterance.frameCount, 0u);
  EXPECT_EQ(m_output.opens, 0);
}

TEST_F(VoiceCommandFiles, RecognisesAndWordsTheResult) {
  // The burst starts at sample 4000 and lasts 9000 samples, so the speech search has silence to
  // cut away before the tone.
  std::string path = m_dir.Write("t.wav", Wave16(16000, ToneBurst(16000, 440, 4000, 9000)));
  ASSERT_EQ(RecognizeVoiceCommand(m_clip, path, VoicePlayback::kPlayWhenLoaded, m_result), VoiceOutcome::kRecognized);
  EXPECT_GT(m_result.utterance.frameCount, 20u);
  // No particular word is expected of a plain tone. What must hold is the chain: templateIndex
  // leads to wordIndex, that to the word, and the word to the status text.
  EXPECT_EQ(m_result.word, CommandWord(m_result.wordIndex));
  EXPECT_EQ(m_result.wordIndex, CommandTemplates()[m_result.templateIndex].wordIndex);
  EXPECT_EQ(m_result.status, RecognizedStatusText(m_result.word));
  // The sound played is the recording as loaded, not as rescaled.
  EXPECT_EQ(m_output.played.size(), m_clip.DataSize());
  // Recognition rescales the clip's own buffer in place, so after the call its size still matches
  // the played bytes but its content does not.
  EXPECT_NE(m_output.played, std::vector<uint8_t>(m_clip.Data(), m_clip.Data() + m_clip.DataSize()));
}

// The length limit, judged from the header before anything is loaded or played.
struct LengthCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::string file;
  VoiceOutcome outcome;
  // Compared with the number of writes to the output, 0 or 1.
  int plays;
};

// gtest prints a parameter through this operator. Without it a failure would show the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& os, const LengthCase& c) { return os << c.name; }

class VoiceCommandLength : public VoiceCommandFiles, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(VoiceCommandLength, RefusesLongRecordingsUnplayed) {
  const LengthCase& c = GetParam();
  EXPECT_EQ(RecognizeVoiceCommand(m_clip, m_dir.Write("r.wav", c.file), VoicePlayback::kPlayWhenLoaded, m_result),
            c.outcome);
  EXPECT_EQ(m_output.writes, c.plays);
  // The refusal comes before loading, so the clip holds nothing and the result has no frames.
  if (c.outcome == VoiceOutcome::kTooLong) {
    EXPECT_TRUE(m_clip.IsEmpty());
    EXPECT_EQ(m_result.utterance.frameCount, 0u);
  }
}

// The count covers the values of all channels together: 96000 values in two channels are 48000
// frames, or 6 seconds at 8000 Hz.
std::string Silence16(uint32_t rate, uint32_t values, uint16_t channels = 1) {
  return Wave16(rate, std::vector<int16_t>(values, 0), channels);
}

// 0x80 is the middle level of unsigned 8-bit PCM, which makes this silence. With one byte a
// sample, 88000 bytes at 8000 Hz last 11 seconds.
std::string Wave8(uint32_t rate, uint32_t bytes) {
  return Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, rate, 8)) + Chunk("data", std::string(bytes, '\x80')));
}

// The limit itself is still accepted: 80000 / 8000 is exactly 10 seconds, and one sample more is
// refused. The two 8-bit cases show that length is judged before sample width, since the longer
// one reports kTooLong and the shorter kNotSixteenBit.
INSTANTIATE_TEST_SUITE_P(
    Files, VoiceCommandLength,
    ::testing::Values(
        LengthCase{"exactly_ten_seconds", Silence16(8000, 80000), VoiceOutcome::kNoSpeech, 1},
        LengthCase{"one_sample_more", Silence16(8000, 80001), VoiceOutcome::kTooLong, 0},
        LengthCase{"tone_of_eleven_seconds", Wave16(16000, ToneBurst(16000, 440, 8000, 160000)),
                   VoiceOutcome::kTooLong, 0},
        // Six seconds of two channels: twelve seconds of values, six of sound.
        LengthCase{"six_seconds_of_stereo", Silence16(8000, 96000, 2), VoiceOutcome::kNoSpeech, 1},
        LengthCase{"eight_bit_of_eleven_seconds", Wave8(8000, 88000), VoiceOutcome::kTooLong, 0},
        LengthCase{"eight_bit_of_ten_seconds", Wave8(8000, 80000), VoiceOutcome::kNotSixteenBit, 1},
        // No rate, no playing time: nothing to refuse, and nothing to analyse.
        LengthCase{"rate_zero", Silence16(0, 80001), VoiceOutcome::kNoSpeech, 1},
        // A header claiming eleven seconds over a short file is corrupt, not long.
        LengthCase{"claims_more_than_it_holds",
                   Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 8000, 16)) +
                                    ChunkClaiming("data", 176000, std::string(64, '\0'))),
                   VoiceOutcome::kLoadFailed, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoiceCommandFiles, ALongRecordingStopsTheOneStillPlaying) {
  ASSERT_EQ(RecognizeVoiceCommand(m_clip, m_dir.Write("t.wav", Wave16(16000, ToneBurst(16000, 440, 4000, 9000))),
                                  VoicePlayback::kPlayWhenLoaded, m_result),
            VoiceOutcome::kRecognized);
  ASSERT_TRUE(m_clip.IsPlaying());
  // 88000 values at 8000 Hz are 11 seconds. The call is refused for length and still has to end
  // the playback that the first call left running.
  EXPECT_EQ(RecognizeVoiceCommand(m_clip, m_dir.Write("l.wav", Silence16(8000, 88000)), VoicePlayback::kPlayWhenLoaded,
                                  m_result),
            VoiceOutcome::kTooLong);
  EXPECT_FALSE(m_clip.IsPlaying());
  EXPECT_EQ(m_output.closes, 1);
  EXPECT_EQ(m_output.writes, 1);
  // The same result object served the first call, so its old status text must be cleared and not
  // shown for the refused file.
  EXPECT_TRUE(m_result.status.empty());
}

TEST(VoiceCommand, TooLongSaysTheLimit) {
  EXPECT_STREQ(VoiceOutcomeMessage(VoiceOutcome::kTooLong),
               "The recording is longer than 10 seconds: too long to be recognized");
}

}  // namespace
}  // namespace orvane
