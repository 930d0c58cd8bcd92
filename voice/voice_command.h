// The voice command as both faces run it: load a recording, refuse what cannot
// be recognised, optionally play it, make its spectrogram, match it and word
// the result for the status line. The pane adds the file dialog and the plots;
// `orvane recognize` prints the result.
#pragma once

#include <cstdint>
#include <string>

#include "voice/active_templates.h"
#include "voice/feature_sequence.h"
#include "voice/wave_clip.h"

namespace orvane {

// The longest recording analysed: a spoken command word takes a second or two,
// and a longer file costs memory and analysis time for nothing.
constexpr uint32_t kMaxRecordingSeconds = 10;

enum class VoiceOutcome {
  kRecognized,
  kLoadFailed,     // the file is not a readable PCM wave
  kTooLong,        // refused from its header: neither loaded nor played
  kNotSixteenBit,  // loaded (and played, when asked) but not analysed
  kNoSpeech,       // too short or too quiet to give a frame
};

// Whether the recording is played once it has loaded (the pane plays it; a
// failed playback is ignored). The played sound is the recording as loaded.
enum class VoicePlayback {
  kSilent,
  kPlayWhenLoaded,
};

struct VoiceCommandResult {
  FeatureSequence utterance;  // also what the input spectrogram plots
  int templateIndex = 0;
  int wordIndex = 0;
  double score = 0.0;
  std::string word;    // GBK
  std::string status;  // GBK, the status line's text
};

// The texts shown for the failures (ASCII); empty for kRecognized.
const char* VoiceOutcomeMessage(VoiceOutcome outcome);

// The status line's text for a recognised word (both GBK). The user's own
// table adds a mark after the word; the built-in one leaves the text as the
// device has always shown it.
std::string RecognizedStatusText(const std::string& wordGbk, TemplateSource source = TemplateSource::kBuiltIn);

// Loads a recording and makes its spectrogram, refusing what cannot be
// recognised: the first half of RecognizeVoiceCommand, also what enrolment
// makes its templates from. Starts by releasing what the clip holds.
VoiceOutcome AnalyseRecording(WaveClip& clip, const std::string& path, VoicePlayback playback,
                              FeatureSequence& utterance);

// Against the built-in table, or against `templates`.
VoiceOutcome RecognizeVoiceCommand(WaveClip& clip, const std::string& path, VoicePlayback playback,
                                   VoiceCommandResult& result);
VoiceOutcome RecognizeVoiceCommand(WaveClip& clip, const std::string& path, VoicePlayback playback,
                                   const ActiveTemplates& templates, VoiceCommandResult& result);

}  // namespace orvane
