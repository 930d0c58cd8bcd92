// Moments of the start-up, for the start-up benchmark: with ORVANE_STARTUP_MARKS
// set, the first time each moment happens is written to stderr as
// "startup: <what> <ms>", the ms on the system's monotonic clock, so a parent
// that noted the same clock when it started the program can take differences.
#pragma once

class QWebEngineView;

namespace orvane {

inline constexpr const char* kStartupMarksVariable = "ORVANE_STARTUP_MARKS";

// Writes the mark the first time `what` happens; nothing when the variable is unset.
void MarkStartup(const char* what);

// Marks "shown" when the first window of the program is exposed on the screen,
// and "loaded" when `view` first finishes loading its page.
void MarkViewStartup(QWebEngineView* view);

}  // namespace orvane
