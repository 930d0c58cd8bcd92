#include "cli/device_screenshot.h"

#include "control/orvane_ctrl.h"

namespace orvane::cli {

QImage RenderDevice(const NextKey& next) {
  COrvaneCtrl ctrl;
  ctrl.resize(kDeviceScreenWidth, kDeviceScreenHeight);
  for (std::string key; next(key);) ctrl.SendKey(key);
  return ctrl.grab().toImage();
}

}  // namespace orvane::cli
