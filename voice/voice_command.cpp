#include "voice/voice_command.h"

#include "codepage/gbk.h"
#include "voice/command_templates.h"
#include "voice/command_words.h"
#include "voice/matcher.h"

namespace orvane {

const char* VoiceOutcomeMessage(VoiceOutcome outcome) {
  switch (outcome) {
    case VoiceOutcome::kRecognized: return "";
    case VoiceOutcome::kLoadFailed: return "Failed to load the file";
    // The device's own words, for every width other than 16.
    case VoiceOutcome::kNotSixteenBit: return "8-bit sampled wave can not to be recognized";
    case VoiceOutcome::kNoSpeech: return "No speech found: the recording is too short or too quiet";
  }
  return "";
}

std::string RecognizedStatusText(const std::string& wordGbk) {
  static const std::string prefix = gbk::FromUtf8("   输入的语音命令为: [ ");
  return prefix + wordGbk + " ]";
}

VoiceOutcome RecognizeVoiceCommand(WaveClip& clip, const std::string& path, bool play,
                                   VoiceCommandResult& result) {
  result = VoiceCommandResult{};
  if (!clip.Load(path)) return VoiceOutcome::kLoadFailed;
  if (play) clip.Play();
  if (clip.Format().bitsPerSample != 16) return VoiceOutcome::kNotSixteenBit;
  result.utterance = ExtractFeatures(clip);
  if (result.utterance.frameCount == 0) return VoiceOutcome::kNoSpeech;
  CommandMatch match = RecognizeCommand(FramesOf(result.utterance));
  result.templateIndex = match.templateIndex;
  result.wordIndex = match.wordIndex;
  result.score = match.score;
  result.word = CommandWord(match.wordIndex);
  result.status = RecognizedStatusText(result.word);
  return VoiceOutcome::kRecognized;
}

}  // namespace orvane
