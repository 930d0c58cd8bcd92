#include "cli/screenshot_module.h"

#include <QApplication>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "cli/device_screenshot.h"
#include "cli/offscreen_application.h"

int OrvaneSaveDeviceScreenshot(const char* path, const char* const* keys, int count) {
  std::unique_ptr<QApplication> app;
  if (QCoreApplication::instance() == nullptr) {
    orvane::cli::KeepQtNoticesQuiet();
    orvane::cli::OffscreenArguments& arguments = orvane::cli::OffscreenPlatformArguments();
    app = std::make_unique<QApplication>(arguments.argc, arguments.argv);
  }
  const std::vector<std::string> pressed(keys, keys + count);
  return orvane::cli::RenderDevice(pressed).save(QString::fromLocal8Bit(path), "PNG") ? 0 : -1;
}
