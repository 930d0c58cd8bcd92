#include "voice/voice_command.h"

#include "codepage/gbk.h"
#include "voice/command_words.h"
#include "voice/matcher.h"
#include "voice/wave_header.h"

namespace orvane {

namespace {

void NameTheMatch(const CommandMatch& match, VoiceCommandResult& result) {
  result.templateIndex = match.templateIndex;
  result.wordIndex = match.wordIndex;
  result.score = match.score;
  result.word = CommandWord(match.wordIndex);
  result.status = RecognizedStatusText(result.word);
}

}  // namespace

const char* VoiceOutcomeMessage(VoiceOutcome outcome) {
  switch (outcome) {
    case VoiceOutcome::kRecognized: return "";
    case VoiceOutcome::kLoadFailed: return "Failed to load the file";
    case VoiceOutcome::kTooLong: {
      static const std::string text = "The recording is longer than " + std::to_string(kMaxRecordingSeconds) +
                                      " seconds: too long to be recognized";
      return text.c_str();
    }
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

VoiceOutcome RecognizeVoiceCommand(WaveClip& clip, const std::string& path, VoicePlayback playback,
                                   VoiceCommandResult& result) {
  result = VoiceCommandResult{};
  clip.Release();
  // Judged from the header, before a sample is read or played.
  WaveHeader header;
  if (!ReadWaveHeader(path, header)) return VoiceOutcome::kLoadFailed;
  if (LastsLongerThan(header, kMaxRecordingSeconds)) return VoiceOutcome::kTooLong;
  if (!clip.Load(path)) return VoiceOutcome::kLoadFailed;
  if (playback == VoicePlayback::kPlayWhenLoaded) clip.Play();
  if (clip.Format().bitsPerSample != WaveClip::kAnalysedBitsPerSample) return VoiceOutcome::kNotSixteenBit;
  result.utterance = ExtractFeatures(clip);
  if (result.utterance.frameCount == 0) return VoiceOutcome::kNoSpeech;
  NameTheMatch(RecognizeCommand(FramesOf(result.utterance)), result);
  return VoiceOutcome::kRecognized;
}

}  // namespace orvane
