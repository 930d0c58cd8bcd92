#include "facedetect/active_face_model.h"

#include "facedetect/face_model_bitmaps.h"
#include "facedetect/face_model_files.h"

namespace orvane {
namespace {

// The order of FaceModelFileChecks().
constexpr size_t kTemplateIndex = 0;
constexpr size_t kMaskIndex = 1;
constexpr size_t kSkinCellIndex = 2;

std::string BuiltinTemplate() {
  return std::string(reinterpret_cast<const char*>(kFaceTemplateBitmap), kFaceTemplateBitmapSize);
}
std::string BuiltinMask() { return std::string(reinterpret_cast<const char*>(kFaceMaskBitmap), kFaceMaskBitmapSize); }
std::string BuiltinSkinCells() { return SkinCellFileText(kBuiltinSkinCells); }

// Reads the folder's file for `use` with `read` when it is present: false when absent or refused
// (then with the refusal).
template <typename Contents, typename Read>
bool ReadPresent(const DataFolder& folder, DataFileUse& use, Contents& contents, Read read) {
  const std::string path = DataFileIn(folder, use.name.c_str());
  if (path.empty()) return false;
  DataFileProblems problems;
  if (!read(path, contents, problems)) {
    use.refusal = problems.messages().front();
    return false;
  }
  use.path = path;
  return true;
}

}  // namespace

ActiveFaceModel LoadFaceModel(const DataFolder& folder) {
  ActiveFaceModel active;
  active.model = BuiltinFaceModel();
  for (const DataFileCheck& file : FaceModelFileChecks()) active.files.push_back({file.name, "", ""});
  if (!folder.present) return active;

  std::string templateBmp = BuiltinTemplate();
  std::string maskBmp = BuiltinMask();
  std::vector<int32_t> cells;
  bool any = ReadPresent(folder, active.files[kTemplateIndex], templateBmp, ReadFaceBitmapFile);
  any = ReadPresent(folder, active.files[kMaskIndex], maskBmp, ReadFaceBitmapFile) || any;
  const bool ownCells = ReadPresent(folder, active.files[kSkinCellIndex], cells, ReadSkinCellFile);
  if (!any && !ownCells) return active;

  auto model = std::make_shared<FaceModel>();
  if (!model->Build(templateBmp, maskBmp, ownCells ? cells.data() : kBuiltinSkinCells)) {
    // The files passed their checks: only memory can be short here. The built-in model stays.
    for (DataFileUse& use : active.files) {
      if (use.path.empty()) continue;
      use.refusal = use.path + ": the face model could not be built (out of memory)";
      use.path.clear();
    }
    return active;
  }
  active.model = std::move(model);
  return active;
}

const std::vector<DataFileKind>& FaceModelFileKinds() {
  static const std::vector<DataFileKind> kinds = [] {
    const std::vector<DataFileCheck>& checks = FaceModelFileChecks();
    std::string (*const builtin[])() = {BuiltinTemplate, BuiltinMask, BuiltinSkinCells};
    std::vector<DataFileKind> all;
    for (size_t i = 0; i < checks.size(); ++i) all.push_back({checks[i].name, checks[i].check, builtin[i]});
    return all;
  }();
  return kinds;
}

}  // namespace orvane
