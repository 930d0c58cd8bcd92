/*
 * Keeps one script file open between Start and Stop and sends each entry through Write, which does
 * nothing while the file is closed, so keys and notes may arrive at any time.
 */
#include "host/key_recorder.h"

#include <filesystem>

#include "textentry/device_keys.h"
#include "textentry/key_script.h"

namespace orvane {

bool KeyRecorder::Start(const std::string& path) {
  // An ofstream that is already open fails to open again, so a running recording is closed first.
  Stop();
  m_file.open(path, std::ios::binary | std::ios::trunc);
  if (!m_file) return false;
  // Set only on success and kept after Stop; NamedFromScript takes the script's folder from it.
  m_path = path;
  Write(KeyScriptComment("Keys recorded at the device window; replay with: orvane keys --script FILE"));
  return true;
}

void KeyRecorder::Add(std::string_view key) {
  Write(IsDeviceKey(key) ? KeyScriptLine(key) : KeyScriptComment("not a device key: " + std::string(key)));
}

void KeyRecorder::AddFile(Pane pane, const std::string& file) {
  const std::string line = KeyScriptFileLine(PaneKey(pane), NamedFromScript(file));
  if (!line.empty()) {
    Write(line);
    return;
  }
  Write(KeyScriptComment("the pane opened a file whose name cannot stand on a line: " + file) +
        KeyScriptLine(PaneKey(pane)));
}

void KeyRecorder::Note(std::string_view text) { Write(KeyScriptComment(text)); }

void KeyRecorder::Stop() {
  if (m_file.is_open()) m_file.close();
}

std::string KeyRecorder::NamedFromScript(const std::string& file) const {
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(file, error);
  const std::filesystem::path folder = std::filesystem::absolute(m_path, error).parent_path();
  if (error) return file;
  // Compares the paths as text, without following links: with the script in /a/s, /a/s/p/x.bmp
  // becomes p/x.bmp, while /a/x.bmp gives ../x.bmp and is written in full.
  const std::filesystem::path relative = whole.lexically_relative(folder);
  if (relative.empty() || *relative.begin() == "..") return whole.string();
  return relative.string();
}

void KeyRecorder::Write(const std::string& text) {
  if (!m_file.is_open()) return;
  // Flushed at once: the keys so far survive a crash of the session being recorded.
  m_file << text << std::flush;
}

}  // namespace orvane
