// The Qt application object the commands that draw need, on the offscreen platform: fonts work,
// and no window system is asked for.
#pragma once

#include <QCoreApplication>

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

// An application of the given kind (QGuiApplication for fonts, QApplication for widgets) unless one
// exists already (then null), with the notices kept quiet.
template <class Application>
std::unique_ptr<Application> EnsureOffscreenApplication() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  KeepQtNoticesQuiet();
  OffscreenArguments& arguments = OffscreenPlatformArguments();
  return std::make_unique<Application>(arguments.argc, arguments.argv);
}

}  // namespace orvane::cli
