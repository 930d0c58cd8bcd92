#include "cli/device_screenshot.h"

#include "control/orvane_ctrl.h"

namespace orvane::cli {

QImage RenderDevice(const std::vector<std::string>& keys) {
  COrvaneCtrl ctrl;
  ctrl.resize(kDeviceScreenWidth, kDeviceScreenHeight);
  for (const std::string& key : keys) ctrl.SendKey(key);
  return ctrl.grab().toImage();
}

}  // namespace orvane::cli
