// Plays a buffer once on the default audio output device (Qt Multimedia).
// Needs a running Qt event loop to feed the device; without a device, an
// application object or a format the device takes, Open fails.
#pragma once

#include <memory>

#include "voice/audio_output.h"

class QAudioSink;
class QBuffer;

namespace orvane {

class QtAudioOutput : public AudioOutput {
 public:
  QtAudioOutput();
  ~QtAudioOutput() override;

  bool Open(const WaveFormat& format) override;
  bool Write(const uint8_t* data, uint32_t size) override;
  void Close() override;

 private:
  std::unique_ptr<QAudioSink> m_sink;
  std::unique_ptr<QBuffer> m_buffer;
};

}  // namespace orvane
