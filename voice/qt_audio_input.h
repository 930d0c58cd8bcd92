// Records from the default audio input device (Qt Multimedia), 16 kHz 16-bit
// mono. Needs a running Qt event loop; without a device, an application
// object or a device that records that format, Start fails with a message.
#pragma once

#include <memory>

#include "voice/audio_input.h"

class QAudioSource;
class QIODevice;

namespace orvane {

class QtAudioInput : public AudioInput {
 public:
  QtAudioInput();
  ~QtAudioInput() override;

  bool Start(std::string& error) override;
  std::vector<int16_t> Read() override;
  void Stop() override;

 private:
  std::unique_ptr<QAudioSource> m_source;
  QIODevice* m_stream = nullptr;  // owned by m_source
};

}  // namespace orvane
