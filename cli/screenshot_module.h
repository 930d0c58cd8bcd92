// The one entry point of the screenshot module (liborvane_screenshot.so), the only part of the tool
// that links the widget libraries: `orvane keys --screenshot` loads it when asked, so that every
// other command starts without them.
#pragma once

extern "C" {

// Presses `count` keys on the device control laid out at its page size, painted offscreen (a
// widget application is made when the process has no Qt application), and writes the picture to
// `path` (local 8-bit encoding) as PNG. Returns 0, or -1 when the file cannot be written.
int OrvaneSaveDeviceScreenshot(const char* path, const char* const* keys, int count);

}
