/*
 * Takes a recording from file to recognised word. AnalyseRecording checks the header, loads the
 * clip, optionally plays it and extracts its spectrogram; RecognizeVoiceCommand then matches that
 * against a template table, and NameTheMatch fills in the word and status text. Each stage runs
 * only if the one before succeeded, and the first refusal is returned as the outcome.
 */
#include "voice/voice_command.h"

#include "codepage/gbk.h"
#include "voice/command_words.h"
#include "voice/matcher.h"
#include "voice/wave_header.h"

namespace orvane {

namespace {

void NameTheMatch(const CommandMatch& match, TemplateSource source, VoiceCommandResult& result) {
  result.templateIndex = match.templateIndex;
  result.wordIndex = match.wordIndex;
  result.score = match.score;
  result.word = CommandWord(match.wordIndex);
  // Reads result.word, so the word has to be set first.
  result.status = RecognizedStatusText(result.word, source);
}

}  // namespace

const char* VoiceOutcomeMessage(VoiceOutcome outcome) {
  switch (outcome) {
    case VoiceOutcome::kRecognized: return "";
    case VoiceOutcome::kLoadFailed: return "Failed to load the file";
    case VoiceOutcome::kTooLong: {
      // Static, so the pointer returned from c_str() stays valid after the call.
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

std::string RecognizedStatusText(const std::string& wordGbk, TemplateSource source) {
  // The literals are converted to GBK before joining, because the word is already GBK and one
  // string cannot mix the two encodings. The closing " ]" is ASCII, which GBK shares.
  static const std::string prefix = gbk::FromUtf8("   输入的语音命令为: [ ");
  static const std::string userMark = gbk::FromUtf8(" (我的语音)");
  std::string text = prefix + wordGbk + " ]";
  if (source == TemplateSource::kUser) text += userMark;
  return text;
}

VoiceOutcome AnalyseRecording(WaveClip& clip, const std::string& path, VoicePlayback playback,
                              FeatureSequence& utterance) {
  // Both outputs are emptied before the first check, so a refusal cannot leave the previous
  // recording's frames or samples behind.
  utterance = FeatureSequence{};
  clip.Release();
  // Judged from the header, before a sample is read or played.
  WaveHeader header;
  if (!ReadWaveHeader(path, header)) return VoiceOutcome::kLoadFailed;
  if (LastsLongerThan(header, kMaxRecordingSeconds)) return VoiceOutcome::kTooLong;
  if (!clip.Load(path)) return VoiceOutcome::kLoadFailed;
  // Playback starts before ExtractFeatures, which rescales the samples in place, so the sound is
  // the recording as loaded. It also comes before the width check, so a recording that is not
  // 16-bit is still heard.
  if (playback == VoicePlayback::kPlayWhenLoaded) clip.Play();
  if (clip.Format().bitsPerSample != WaveClip::kAnalysedBitsPerSample) return VoiceOutcome::kNotSixteenBit;
  utterance = ExtractFeatures(clip);
  if (utterance.frameCount == 0) return VoiceOutcome::kNoSpeech;
  return VoiceOutcome::kRecognized;
}

VoiceOutcome RecognizeVoiceCommand(WaveClip& clip, const std::string& path, VoicePlayback playback,
                                   VoiceCommandResult& result) {
  result = VoiceCommandResult{};
  const VoiceOutcome outcome = AnalyseRecording(clip, path, playback, result.utterance);
  // On a refusal the match fields keep their defaults and the status stays empty;
  // VoiceOutcomeMessage has the text for the failure.
  if (outcome != VoiceOutcome::kRecognized) return outcome;
  NameTheMatch(RecognizeCommand(FramesOf(result.utterance)), TemplateSource::kBuiltIn, result);
  return outcome;
}

VoiceOutcome RecognizeVoiceCommand(WaveClip& clip, const std::string& path, VoicePlayback playback,
                                   const ActiveTemplates& templates, VoiceCommandResult& result) {
  result = VoiceCommandResult{};
  const VoiceOutcome outcome = AnalyseRecording(clip, path, playback, result.utterance);
  if (outcome != VoiceOutcome::kRecognized) return outcome;
  // Equal scores go to the lower index, so the order of records in the user's table decides ties.
  const CommandMatch match = RecognizeCommand(FramesOf(result.utterance), templates.table.data(),
                                              static_cast<int>(templates.table.size()));
  NameTheMatch(match, templates.source, result);
  return outcome;
}

}  // namespace orvane
