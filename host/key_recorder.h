// Writes the keys the device takes to a key script as they arrive, and the files its panes open, so
// that a session at the window replays with `orvane keys --script` or with the window's "Replay
// keys…" to the same screen.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

#include "textentry/device_services.h"

namespace orvane {

class KeyRecorder {
 public:
  // Starts a new script at `path`, replacing the file; false when it cannot be written.
  bool Start(const std::string& path);
  // Appends one key. A key the device does not have becomes a comment, so the script still reads.
  void Add(std::string_view key);
  // Appends the pane's key with the file its pane opened (local 8-bit encoding), whoever chose it:
  // named from the script's folder when it lies there or below, else in full. A name that cannot
  // stand on a script's line is kept in a comment, beside the key alone.
  void AddFile(Pane pane, const std::string& file);
  // A note in the script; it replays as nothing.
  void Note(std::string_view text);
  void Stop();

  bool recording() const { return m_file.is_open(); }
  const std::string& path() const { return m_path; }

 private:
  void Write(const std::string& text);
  // `file` as the script names it.
  std::string NamedFromScript(const std::string& file) const;

  std::ofstream m_file;
  std::string m_path;
};

}  // namespace orvane
