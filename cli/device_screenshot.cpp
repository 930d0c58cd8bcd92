#include "cli/device_screenshot.h"

#include "control/orvane_ctrl.h"
#include "platform/data_folder.h"
#include "textentry/active_input_tables.h"

namespace orvane::cli {

QImage RenderDevice(const NextKey& next) {
  COrvaneCtrl ctrl;
  // The tables the headless keys were pressed with (their refusals were told there).
  ctrl.SetInputTables(LoadInputTables(FindDataFolder()).tables);
  ctrl.resize(kDeviceScreenWidth, kDeviceScreenHeight);
  for (std::string key; next(key);) ctrl.SendKey(key);
  return ctrl.grab().toImage();
}

}  // namespace orvane::cli
