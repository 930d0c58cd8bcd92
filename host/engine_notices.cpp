/*
 * Takes the verbosity choice from the arguments and environment, then, for quiet runs, sets Qt's
 * logging rules and the engine's flags variable.
 */
#include "host/engine_notices.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <cstring>

namespace orvane {
namespace {

constexpr const char* kVerboseOption = "--verbose";
constexpr const char* kVerboseVariable = "ORVANE_VERBOSE";
constexpr const char* kEngineFlagsVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
// The engine's own log: fatal errors only.
constexpr const char* kQuietEngineLog = "--log-level=3";
// The engine's start-up report, the page's console, and the sandbox notice
// (uncategorised information). A user's QT_LOGGING_RULES still wins.
constexpr const char* kQuietRules = "qt.webenginecontext.info=false\njs=false\ndefault.info=false";

}  // namespace

EngineNotices TakeEngineNotices(int& argc, char** argv) {
  EngineNotices notices = EngineNotices::kQuiet;
  const QByteArray variable = qgetenv(kVerboseVariable);
  // The option still overrides a "0" here, since the loop can only switch to shown.
  if (!variable.isEmpty() && variable != "0") notices = EngineNotices::kShown;
  // Kept arguments slide down over removed ones: trovik --verbose a becomes trovik a, and argc
  // goes from 3 to 2.
  int kept = argc > 0 ? 1 : 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], kVerboseOption) == 0) {
      notices = EngineNotices::kShown;
      continue;
    }
    argv[kept++] = argv[i];
  }
  // Keeps argv[argc] null after the list shrinks.
  if (kept < argc) argv[kept] = nullptr;
  argc = kept;
  return notices;
}

void ApplyEngineNotices(EngineNotices notices) {
  if (notices == EngineNotices::kShown) return;
  QLoggingCategory::setFilterRules(QString::fromLatin1(kQuietRules));
  QByteArray flags = qgetenv(kEngineFlagsVariable);
  // A log level already in the variable wins; other flags stay, with this one appended after a
  // space.
  if (!flags.contains("--log-level")) {
    if (!flags.isEmpty()) flags += ' ';
    qputenv(kEngineFlagsVariable, flags + kQuietEngineLog);
  }
}

}  // namespace orvane
