// The device around the key router without a window, for `orvane keys`. There is nobody to choose
// a file, so a pane key alone declines; a pane given its file (a script's `$F photo.jpg` line) runs
// the pane's command on it as the pane would (the same core command, the same checks), waits for
// its result, writes the result into the status line as the pane does, and keeps the result for
// the key's JSON. The pane then counts as shown: the next key only closes it.
#pragma once

#include <optional>
#include <string>

#include "textentry/device_services.h"
#include "textentry/text_target.h"

namespace orvane::cli {

class HeadlessDevice : public DeviceServices {
 public:
  explicit HeadlessDevice(TextTarget& status) : m_status(status) {}

  // Each detection is waited for inside its command: keys never meet a running one.
  bool IsDetectionRunning() override { return false; }
  bool OpenPane(Pane which, const std::optional<std::string>& file) override;
  void ShowScreen() override {}
  void RequestClose() override { m_closed = true; }

  bool closed() const { return m_closed; }
  // The last pane command's result as a JSON member ("face": {...} or "voice": {...}, with
  // "refused" and the pane's message when it declined the file, and a face's "note" when the
  // photograph was cut short); empty when no file was opened since the last call.
  std::string TakeResult();

 private:
  bool DetectFaces(const std::string& file);
  bool RecognizeRecording(const std::string& file);

  TextTarget& m_status;
  bool m_closed = false;
  std::string m_result;
};

}  // namespace orvane::cli
