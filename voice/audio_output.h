// Where a recording is played: one buffer, once, on an output device. The
// clip knows only this interface, so the core and its tests need no sound
// hardware; the program supplies a realisation on the default output device.
#pragma once

#include <cstdint>

#include "voice/wave_format.h"

namespace orvane {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Opens the output for `format`; false when there is no device or it cannot
  // play that format.
  virtual bool Open(const WaveFormat& format) = 0;
  // Queues `size` bytes to be played once, asynchronously. The output keeps
  // its own copy, so the caller may change or free `data` as soon as this
  // returns (the analysis rescales the clip's samples while they play).
  virtual bool Write(const uint8_t* data, uint32_t size) = 0;
  // Stops playing and closes the output; harmless when nothing is open.
  virtual void Close() = 0;
};

}  // namespace orvane
