// Which face model the device detects with: each file of the data folder (platform/data_folder.h)
// that is present and sound (face_template_201.bmp, face_mask_202.bmp, skin_cells.txt) stands in
// for its built-in file; an absent one keeps the built-in file, and so does a refused one, whose
// first problem is told. With no file replaced the built-in model answers, built once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "facedetect/face_model.h"
#include "platform/data_file.h"

namespace orvane {

struct ActiveFaceModel {
  std::shared_ptr<const FaceModel> model;
  std::vector<DataFileUse> files;  // one for each file of FaceModelFileKinds(), in its order
  // What the model was built from; empty where the built-in file answers. Loading again keeps one
  // of these for a file it refuses.
  std::string templateBmp;
  std::string maskBmp;
  std::vector<int32_t> skinCells;  // ended by -1
};

// Reads the files of `folder` that are present; with no folder present, reads nothing. The
// built-in file answers for a file refused, or, when the model `inUse` is given (loading again
// while the device runs), the file in use for it: a file spoilt meanwhile changes nothing.
ActiveFaceModel LoadFaceModel(const DataFolder& folder, const ActiveFaceModel* inUse = nullptr);

// face_template_201.bmp, face_mask_202.bmp, skin_cells.txt: their checks and built-in contents.
const std::vector<DataFileKind>& FaceModelFileKinds();

}  // namespace orvane
