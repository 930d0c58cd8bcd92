#include "cli/screenshot_module.h"

#include <QApplication>
#include <QString>

#include <string>
#include <vector>

#include "cli/device_screenshot.h"
#include "cli/offscreen_application.h"

int OrvaneSaveDeviceScreenshot(const char* path, const char* const* keys, int count) {
  const auto app = orvane::cli::EnsureOffscreenApplication<QApplication>();
  const std::vector<std::string> pressed(keys, keys + count);
  return orvane::cli::RenderDevice(pressed).save(QString::fromLocal8Bit(path), "PNG") ? 0 : -1;
}
