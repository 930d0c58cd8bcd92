// The browser engine reports its start-up, the page's console and its own
// errors on the terminal. A user of the simulator asks for them only when
// looking into a problem.
#pragma once

namespace orvane {

enum class EngineNotices { kQuiet, kShown };

// `--verbose` among the arguments (taken out of them) or ORVANE_VERBOSE set to
// anything but "0" shows the notices.
EngineNotices TakeEngineNotices(int& argc, char** argv);

// Before the application object exists: the engine reads its settings once.
void ApplyEngineNotices(EngineNotices notices);

}  // namespace orvane
