// The data the device answers with: its input tables and its face model, from the data folder
// (platform/data_folder.h) where a file is present and sound, else built-in. Read when the device is
// made and again when it is asked to (the control's ReloadData): a file refused at start leaves the
// built-in one answering, a file refused when read again leaves what was in use. Given to the key
// router between keys (a member call is never inside a key) and to the face pane's engine, where a
// detection running finishes with the model it began with.
#pragma once

#include <optional>
#include <string>

#include "facedetect/active_face_model.h"
#include "platform/data_folder.h"
#include "textentry/active_input_tables.h"

namespace orvane {
class COrvaneCtrl;
}

namespace orvane::varnock {

class DeviceData {
 public:
  // Reads the data folder (again, when called again). The refusals, a line each naming the file,
  // the line and the rule; empty when every file present was taken.
  std::string Read();
  // The tables to the device's key router, the model to its face pane's engine.
  void ApplyTo(COrvaneCtrl& device) const;

  // Which file answers for each kind, a line each (as `orvane data` prints it).
  std::string Description() const;
  // The refusals of the last read.
  const std::string& refusals() const { return m_refusals; }

 private:
  DataFolder m_folder;
  std::optional<ActiveInputTables> m_tables;
  std::optional<ActiveFaceModel> m_faceModel;
  std::string m_refusals;
};

}  // namespace orvane::varnock
