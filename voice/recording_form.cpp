/*
 * Compares a wave format's channel count and sample rate with the analysed ones and words any
 * mismatch for people, building the list of rates from kAnalysedRates.
 */
#include "voice/recording_form.h"

#include <algorithm>
#include <iterator>

namespace orvane {

RecordingForm CheckRecordingForm(const WaveFormat& format) {
  RecordingForm form;
  form.analysedChannels = format.channels == kAnalysedChannels;
  form.analysedRate = std::find(std::begin(kAnalysedRates), std::end(kAnalysedRates), format.samplesPerSec) !=
                      std::end(kAnalysedRates);
  return form;
}

std::string RecordingFormProblem(const WaveFormat& format) {
  if (CheckRecordingForm(format).AnalysedAsItSounds()) return "";
  std::string rates;
  // The last rate is joined by " or ", earlier ones by commas: two rates give "8000 or 16000",
  // three would give "a, b or c".
  for (size_t i = 0; i < std::size(kAnalysedRates); ++i)
    rates += (i == 0 ? "" : i + 1 == std::size(kAnalysedRates) ? " or " : ", ") + std::to_string(kAnalysedRates[i]);
  return std::to_string(format.channels) + (format.channels == 1 ? " channel" : " channels") + " at " +
         std::to_string(format.samplesPerSec) + " Hz, but the device analyses one channel at " + rates + " Hz";
}

}  // namespace orvane
