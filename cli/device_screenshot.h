// A picture of the device after a session of keys: the real control, laid out at the size the
// device page gives it, painted offscreen.
#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace orvane::cli {

// The control's size on the device page (htmls/main.htm, #device).
inline constexpr int kDeviceScreenWidth = 422;
inline constexpr int kDeviceScreenHeight = 162;

// Needs a QApplication. The control has no panes here, so $F and $V decline as they do headless.
QImage RenderDevice(const std::vector<std::string>& keys);

}  // namespace orvane::cli
