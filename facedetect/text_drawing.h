// Whether the detection worker can label the faces it marks. Qt gives fonts only to a GUI
// application, so text needs one; without it (a bare test program) faces are outlined only.
#pragma once

namespace orvane {

bool CanDrawText();

// Call on the main thread. Creates an offscreen GUI application when the process has no Qt
// application at all; it shows no window and stays for the rest of the process. A process that
// already has a non-GUI application is left as it is.
void EnsureTextDrawing();

}  // namespace orvane
