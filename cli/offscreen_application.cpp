/*
 * Supplies what EnsureOffscreenApplication needs before it creates the application: a message
 * handler that drops all but fatal messages, and a lasting argument list.
 */
#include "cli/offscreen_application.h"

#include <cstdio>

namespace orvane::cli {
namespace {

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

OffscreenArguments& OffscreenPlatformArguments() {
  // Writable arrays rather than literals, since argv holds plain char pointers; the count of 3
  // leaves out the closing null.
  static char name[] = "orvane";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  static OffscreenArguments arguments{3, argv};
  return arguments;
}

void KeepQtNoticesQuiet() { qInstallMessageHandler(QuietQtMessages); }

}  // namespace orvane::cli
