// What trovik's command line asks before any window: `--help` and `--version` are answered on
// standard output without a display; everything else starts the device (Qt takes its own options,
// `--verbose` is engine_notices.h's).
#pragma once

#include <QString>

namespace orvane {

enum class TrovikRequest { kRun, kHelp, kVersion };

TrovikRequest ReadTrovikRequest(int argc, char** argv);

// The usage, every option and what the window answers to, as `--help` prints it.
QString TrovikUsage();
QString TrovikVersion();

}  // namespace orvane
