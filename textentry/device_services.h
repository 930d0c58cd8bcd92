// What the key router needs from the device around it. The control realizes
// these with its panes, its face engine and its top-level window; headless
// runs use a plain stand-in.
#pragma once

#include <optional>
#include <string>

namespace orvane {

enum class Pane : int { kFace = 0, kVoice = 1 };

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;

  // True exactly while a face detection runs.
  virtual bool IsDetectionRunning() = 0;
  // Runs the pane's command on `file` (a name in the local 8-bit encoding), or on the file the
  // user chooses in the pane's dialog when none is given: the same checks and messages either way.
  // When it has something to show, the pane covers the screen and the result is true. False when
  // the user cancelled or the input was refused (the pane has shown its own message).
  virtual bool OpenPane(Pane which, const std::optional<std::string>& file) = 0;
  // Hides both panes and shows the screen again.
  virtual void ShowScreen() = 0;
  // Asks the top-level window holding the device to close; nothing if none.
  virtual void RequestClose() = 0;
};

}  // namespace orvane
