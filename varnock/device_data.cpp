/*
 * Loads the input tables and face model from the data folder, keeps them with the reasons for
 * refused files, and hands them to a device. Read must come before ApplyTo, which passes on only
 * what has been loaded.
 */
#include "varnock/device_data.h"

#include <vector>

#include "control/orvane_ctrl.h"
#include "panes/face_det_pane.h"

namespace orvane::varnock {
namespace {

void AddRefusals(const std::vector<DataFileUse>& files, std::string& refusals) {
  for (const DataFileUse& file : files)
    if (!file.refusal.empty()) refusals += file.refusal + "\n";
}

}  // namespace

std::string DeviceData::Read() {
  m_folder = FindDataFolder();
  // The first read has nothing to pass as the previous table; later reads pass the one in use, so
  // that a refused file can leave it standing. The face model follows the same pattern.
  m_tables = LoadInputTables(m_folder, m_tables ? &*m_tables : nullptr);
  m_faceModel = LoadFaceModel(m_folder, m_faceModel ? &*m_faceModel : nullptr);
  m_refusals = m_folder.problem.empty() ? "" : m_folder.problem + "\n";
  AddRefusals(m_tables->files, m_refusals);
  AddRefusals(m_faceModel->files, m_refusals);
  return m_refusals;
}

void DeviceData::ApplyTo(COrvaneCtrl& device) const {
  if (m_tables) device.SetInputTables(m_tables->tables);
  // The device is assembled with this pane (NewDevice); a face pane of another kind keeps its model.
  if (auto* face = dynamic_cast<CFaceDetPane*>(device.facePane()); face && m_faceModel)
    face->engine().SetModel(m_faceModel->model);
}

std::string DeviceData::Description() const {
  std::vector<DataFileUse> files;
  if (m_tables) files = m_tables->files;
  if (m_faceModel) files.insert(files.end(), m_faceModel->files.begin(), m_faceModel->files.end());
  return DescribeDataFiles(m_folder, files);
}

}  // namespace orvane::varnock
