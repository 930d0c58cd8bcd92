// An audio output that plays nothing and remembers what it was asked.
#pragma once

#include <string>
#include <vector>

#include "voice/audio_output.h"

namespace orvane::testing {

class FakeAudioOutput : public AudioOutput {
 public:
  // Setting this or writeResult to false makes that call fail, though it is still counted and
  // logged.
  bool openResult = true;
  bool writeResult = true;
  int opens = 0, writes = 0, closes = 0;
  WaveFormat format;
  std::vector<uint8_t> played;
  std::vector<std::string> calls;

  bool Open(const WaveFormat& f) override {
    ++opens;
    calls.push_back("open");
    format = f;
    return openResult;
  }
  bool Write(const uint8_t* data, uint32_t size) override {
    ++writes;
    calls.push_back("write");
    // Each Write replaces the bytes of the one before, so after two writes only the second buffer
    // is left here.
    played.assign(data, data + size);
    return writeResult;
  }
  void Close() override {
    ++closes;
    calls.push_back("close");
  }
};

}  // namespace orvane::testing
