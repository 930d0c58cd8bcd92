// The form of recording the device's analysis reads as it sounds: one channel, at 8 000 or
// 16 000 samples a second. The analysis never looks at the channel count (a stereo file's values
// are read as one stream, left and right in turn) and sizes its frames and bands by the rate
// alone (a frame is 256 samples, at most kTemplateFrameCap of them are matched), so a recording of
// another form still gets an answer, often a wrong word. The device says nothing of it and its
// analysis stays as it is; `orvane recognize` and the voice pane warn, and enrolment refuses such
// takes, whose templates would be wrong for every later recognition.
#pragma once

#include <cstdint>
#include <string>

#include "voice/wave_format.h"

namespace orvane {

inline constexpr uint16_t kAnalysedChannels = 1;
inline constexpr uint32_t kAnalysedRates[] = {8000, 16000};

struct RecordingForm {
  bool analysedChannels = true;  // one channel
  bool analysedRate = true;      // one of kAnalysedRates
  bool AnalysedAsItSounds() const { return analysedChannels && analysedRate; }
};

RecordingForm CheckRecordingForm(const WaveFormat& format);

// What is wrong with the form, for people (ASCII): "2 channels at 44100 Hz, but the device
// analyses one channel at 8000 or 16000 Hz"; empty when the form is analysed as it sounds.
std::string RecordingFormProblem(const WaveFormat& format);

}  // namespace orvane
