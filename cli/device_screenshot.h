// A picture of the device after a session of keys: the real control, laid out at the size the
// device page gives it, painted offscreen.
#pragma once

#include <QImage>

#include <functional>
#include <string>

namespace orvane::cli {

// The control's size on the device page (htmls/main.htm, #device).
inline constexpr int kDeviceScreenWidth = 422;
inline constexpr int kDeviceScreenHeight = 162;

// The next key of a session into `key`; false at its end.
using NextKey = std::function<bool(std::string& key)>;

// Needs a QApplication. Presses each key as `next` gives it, so a session of any length is painted
// without being held. The control has no panes here, so $F and $V decline as they do headless.
QImage RenderDevice(const NextKey& next);

}  // namespace orvane::cli
