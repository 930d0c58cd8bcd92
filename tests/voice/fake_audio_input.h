// An audio input that "records" recordings given to it, a chunk per Read, or
// fails to start as a machine without a microphone does.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "voice/audio_input.h"

namespace orvane::testing {

class FakeAudioInput : public AudioInput {
 public:
  std::string startError;  // non-empty: Start fails with it
  size_t chunk = 800;      // samples per Read (50 ms)
  int starts = 0, stops = 0;
  // Each Start records the next of these (silence when none is left).
  std::deque<std::vector<int16_t>> recordings;

  bool Start(std::string& error) override {
    ++starts;
    if (!startError.empty()) {
      error = startError;
      return false;
    }
    m_current.clear();
    m_at = 0;
    if (!recordings.empty()) {
      m_current = recordings.front();
      recordings.pop_front();
    }
    return true;
  }
  std::vector<int16_t> Read() override {
    std::vector<int16_t> out(chunk, 0);
    for (size_t i = 0; i < chunk && m_at < m_current.size(); ++i) out[i] = m_current[m_at++];
    return out;
  }
  void Stop() override { ++stops; }

 private:
  std::vector<int16_t> m_current;
  size_t m_at = 0;
};

}  // namespace orvane::testing
