/*
 * Adapts the C callback to RenderDevice, copying each step's texts because they last only until
 * the next call, then saves the picture as PNG.
 */
#include "cli/screenshot_module.h"

#include <QApplication>
#include <QString>

#include <cerrno>
#include <string>

#include "cli/device_screenshot.h"
#include "cli/offscreen_application.h"

int OrvaneSaveDeviceScreenshot(const char* path, OrvaneNextKey next, void* context) {
  const auto app = orvane::cli::EnsureOffscreenApplication<QApplication>();
  const QImage shot = orvane::cli::RenderDevice([&](std::string& key, std::string& file) {
    const char* givenFile = nullptr;
    const char* given = next(context, &givenFile);
    if (given == nullptr) return false;
    key = given;
    file = givenFile ? givenFile : "";
    return true;
  });
  // Cleared so that a value left by earlier calls is not returned as this save's reason.
  errno = 0;
  if (shot.save(QString::fromLocal8Bit(path), "PNG")) return 0;
  return errno != 0 ? errno : EIO;
}
