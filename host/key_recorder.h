// Writes the keys the device receives to a key script as they arrive, so that a session at the
// window replays with `orvane keys --script` or with the window's "Replay keys…".
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace orvane {

class KeyRecorder {
 public:
  // Starts a new script at `path`, replacing the file; false when it cannot be written.
  bool Start(const std::string& path);
  // Appends one key. A key the device does not have becomes a comment, so the script still reads.
  void Add(std::string_view key);
  // A note in the script (a dropped file, say); it replays as nothing.
  void Note(std::string_view text);
  void Stop();

  bool recording() const { return m_file.is_open(); }
  const std::string& path() const { return m_path; }

 private:
  void Write(const std::string& text);

  std::ofstream m_file;
  std::string m_path;
};

}  // namespace orvane
