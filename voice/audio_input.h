// Where a take is recorded from: 16 kHz 16-bit mono samples as they arrive.
// The training dialog knows only this interface, so it and its tests need no
// microphone; the program supplies a realisation on the default input device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

constexpr uint32_t kRecordingRate = 16000;

class AudioInput {
 public:
  virtual ~AudioInput() = default;

  // Starts recording kRecordingRate 16-bit mono; false with a message for
  // people in `error` when there is no microphone or it cannot record that.
  virtual bool Start(std::string& error) = 0;
  // The samples recorded since the last call (none is fine).
  virtual std::vector<int16_t> Read() = 0;
  // Stops recording; harmless when nothing records.
  virtual void Stop() = 0;
};

}  // namespace orvane
