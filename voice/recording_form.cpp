#include "voice/recording_form.h"

#include <algorithm>
#include <iterator>

namespace orvane {

namespace {

// 44100 as "44 100", as the device's texts write rates.
std::string Grouped(uint32_t value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), " ");
  return digits;
}

}  // namespace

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
  for (size_t i = 0; i < std::size(kAnalysedRates); ++i)
    rates += (i == 0 ? "" : i + 1 == std::size(kAnalysedRates) ? " or " : ", ") + Grouped(kAnalysedRates[i]);
  return std::to_string(format.channels) + (format.channels == 1 ? " channel" : " channels") + " at " +
         Grouped(format.samplesPerSec) + " Hz, but the device analyses one channel at " + rates + " Hz";
}

}  // namespace orvane
