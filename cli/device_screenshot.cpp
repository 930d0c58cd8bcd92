#include "cli/device_screenshot.h"

#include "control/orvane_ctrl.h"
#include "platform/data_folder.h"
#include "textentry/active_input_tables.h"
#include "textentry/device_keys.h"

namespace orvane::cli {

namespace {

// Stands in for a pane: takes a file it is given (the headless device ran the pane's command on
// it), and asks nobody for one.
class UnpaintedPane : public CPane {
 public:
  bool RunCommand(const std::optional<std::string>& file) override { return file.has_value(); }
};

}  // namespace

QImage RenderDevice(const NextKey& next) {
  COrvaneCtrl ctrl;
  ctrl.SetPane(Pane::kFace, new UnpaintedPane);
  ctrl.SetPane(Pane::kVoice, new UnpaintedPane);
  // The tables the headless keys were pressed with (their refusals were told there).
  ctrl.SetInputTables(LoadInputTables(FindDataFolder()).tables);
  ctrl.resize(kDeviceScreenWidth, kDeviceScreenHeight);
  for (std::string key, file; next(key, file);) {
    const std::optional<Pane> pane = PaneOfKey(key);
    if (pane && !file.empty()) {
      ctrl.OpenFile(*pane, file);
    } else {
      ctrl.SendKey(key);
    }
  }
  return ctrl.grab().toImage();
}

}  // namespace orvane::cli
