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

// The next key of a session into `key`, and into `file` the file a pane key's step opens (empty
// for a key alone); false at its end.
using NextKey = std::function<bool(std::string& key, std::string& file)>;

// Needs a QApplication. Presses each key as `next` gives it, so a session of any length is painted
// without being held. The control holds no real panes here (no face engine, no sound): a pane key
// alone declines as it does headless, and a pane given its file stands over the screen, unpainted,
// until the next key closes it. The pane's result is in the keys' JSON, not in the picture.
QImage RenderDevice(const NextKey& next);

}  // namespace orvane::cli
