// The program's name as a person meets it (the desktop's menu entry, the window menu, the About
// box) and its version. The device window's own title is the device's (CTrovikDlg::kTitle).
#pragma once

namespace orvane {

inline constexpr char kProductName[] = "Orvane";
inline constexpr char kProductVersion[] = ORVANE_VERSION;

}  // namespace orvane
