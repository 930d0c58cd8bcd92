#include "host/key_recorder.h"

#include "textentry/device_keys.h"
#include "textentry/key_script.h"

namespace orvane {

bool KeyRecorder::Start(const std::string& path) {
  Stop();
  m_file.open(path, std::ios::binary | std::ios::trunc);
  if (!m_file) return false;
  m_path = path;
  Write(KeyScriptComment("Keys recorded at the device window; replay with: orvane keys --script FILE"));
  return true;
}

void KeyRecorder::Add(std::string_view key) {
  Write(IsDeviceKey(key) ? KeyScriptLine(key) : KeyScriptComment("not a device key: " + std::string(key)));
}

void KeyRecorder::Note(std::string_view text) { Write(KeyScriptComment(text)); }

void KeyRecorder::Stop() {
  if (m_file.is_open()) m_file.close();
}

void KeyRecorder::Write(const std::string& text) {
  if (!m_file.is_open()) return;
  // Flushed at once: the keys so far survive a crash of the session being recorded.
  m_file << text << std::flush;
}

}  // namespace orvane
