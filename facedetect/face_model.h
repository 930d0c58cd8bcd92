// FaceModel: what a detection matches against, built once from the face model's three files: the
// skin table from the skin cells, and the 24 turned templates and masks from bitmaps 201 and 202.
// Constant once built and shared: an engine holds its model by the shared owner and a detection
// keeps the model it began with, so a model replaced meanwhile (the device's "Reload data") is
// freed only when nothing uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "facedetect/face_patch.h"
#include "facedetect/skin_table.h"

namespace orvane {

// The template turned by k steps of 360 / kFaceOrientations degrees, k = 0 ... 23.
inline constexpr int kFaceOrientations = 24;

class FaceModel {
 public:
  // `templateBmp` and `maskBmp` are 24-bit BMP files (as face_model_files.h checks them), `skinCells`
  // the cells of a kBuiltinSkinLevels-level table ended by an entry <= 0. False when a bitmap is
  // not one or memory runs out.
  bool Build(const std::string& templateBmp, const std::string& maskBmp, const int32_t* skinCells);

  const SkinTable& skinTable() const { return m_skinTable; }
  const FacePatch* templates() const { return m_templates; }
  const FacePatch* masks() const { return m_masks; }

 private:
  bool BuildTemplates(const std::string& templateBmp, const std::string& maskBmp);

  SkinTable m_skinTable;
  FacePatch m_templates[kFaceOrientations];
  FacePatch m_masks[kFaceOrientations];
};

// The model from the compiled-in files, built on first use and shared from then on.
std::shared_ptr<const FaceModel> BuiltinFaceModel();

}  // namespace orvane
