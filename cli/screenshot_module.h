// The one entry point of the screenshot module (liborvane_screenshot.so), the only part of the tool
// that links the widget libraries: `orvane keys --screenshot` loads it when asked, so that every
// other command starts without them.
#pragma once

extern "C" {

// The next key of a session, or null at its end; `*file` receives the file a pane key's step
// opens (null for a key alone). The texts stay valid until the next call.
typedef const char* (*OrvaneNextKey)(void* context, const char** file);

// Presses the keys `next` gives (with `context`), one at a time as it gives them, on the device
// control laid out at its page size, painted offscreen (a widget application is made when the
// process has no Qt application), and writes the picture to `path` (local 8-bit encoding) as PNG.
// Returns 0, or the system's error number when the file cannot be written (EIO when it gives none).
int OrvaneSaveDeviceScreenshot(const char* path, OrvaneNextKey next, void* context);

}
