// The Qt application object the commands that draw need, on the offscreen platform: fonts work,
// and no window system is asked for.
#pragma once

#include <QGuiApplication>

#include <memory>

namespace orvane::cli {

// What a Qt application is started with to use the offscreen platform; kept for the whole run, as
// Qt keeps referring to it.
struct OffscreenArguments {
  int argc;
  char** argv;
};
OffscreenArguments& OffscreenPlatformArguments();

// Qt's own notices (for example about the runtime directory of the offscreen platform) would mix
// with the tool's messages on stderr; only fatal ones are let through.
void KeepQtNoticesQuiet();

// A GUI application unless one exists already (then null), with the notices kept quiet.
std::unique_ptr<QGuiApplication> EnsureOffscreenApplication();

}  // namespace orvane::cli
