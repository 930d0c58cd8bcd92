/*
 * Makes a face model from up to three files of a data folder, with built-in contents for those it
 * lacks. LoadFaceModel reads each file through ReadPresent, where contents left empty stand for
 * the built-in ones and a refused file keeps what the model in use had. A new model is built only
 * when some contents are not built-in and the three together differ from those in use.
 */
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
  // The explicit size keeps zero bytes of the bitmap, where a plain C string would end at the
  // first one.
  return std::string(reinterpret_cast<const char*>(kFaceTemplateBitmap), kFaceTemplateBitmapSize);
}
std::string BuiltinMask() { return std::string(reinterpret_cast<const char*>(kFaceMaskBitmap), kFaceMaskBitmapSize); }
std::string BuiltinSkinCells() { return SkinCellFileText(kBuiltinSkinCells); }

// The folder's file for `use` read with `read` into `contents`, or, when it is refused, `kept` (the
// contents in use, empty for the built-in file); left empty when the file is absent.
template <typename Contents, typename Read>
void ReadPresent(const DataFolder& folder, DataFileUse& use, Contents& contents, Read read, const Contents* kept,
                 const DataFileUse* keptUse) {
  const std::string path = DataFileIn(folder, use.name.c_str());
  // Only a refused file falls back to `kept`: one deleted since the last load goes back to the
  // built-in contents.
  if (path.empty()) return;
  DataFileProblems problems;
  if (read(path, contents, problems)) {
    use.path = path;
    return;
  }
  // Relies on a failed read having left at least one message.
  use.refusal = problems.messages().front();
  contents.clear();
  if (kept == nullptr || kept->empty()) return;
  contents = *kept;
  use.path = keptUse->path;
}

bool SameContents(const ActiveFaceModel& a, const ActiveFaceModel& b) {
  return a.templateBmp == b.templateBmp && a.maskBmp == b.maskBmp && a.skinCells == b.skinCells;
}

}  // namespace

ActiveFaceModel LoadFaceModel(const DataFolder& folder, const ActiveFaceModel* inUse) {
  ActiveFaceModel active;
  active.model = BuiltinFaceModel();
  active.files = BuiltinDataFileUses(FaceModelFileChecks());
  if (!folder.present) return active;

  const auto keptUse = [&](size_t index) { return inUse ? &inUse->files[index] : nullptr; };
  ReadPresent(folder, active.files[kTemplateIndex], active.templateBmp, ReadFaceBitmapFile,
              inUse ? &inUse->templateBmp : nullptr, keptUse(kTemplateIndex));
  ReadPresent(folder, active.files[kMaskIndex], active.maskBmp, ReadFaceBitmapFile, inUse ? &inUse->maskBmp : nullptr,
              keptUse(kMaskIndex));
  ReadPresent(folder, active.files[kSkinCellIndex], active.skinCells, ReadSkinCellFile,
              inUse ? &inUse->skinCells : nullptr, keptUse(kSkinCellIndex));
  // With nothing read or kept, the built-in model set above already answers.
  if (active.templateBmp.empty() && active.maskBmp.empty() && active.skinCells.empty()) return active;
  // Read again unchanged, the model in use stays: nothing to build.
  if (inUse != nullptr && SameContents(active, *inUse)) {
    active.model = inUse->model;
    return active;
  }

  auto model = std::make_shared<FaceModel>();
  const bool built = model->Build(active.templateBmp.empty() ? BuiltinTemplate() : active.templateBmp,
                                  active.maskBmp.empty() ? BuiltinMask() : active.maskBmp,
                                  active.skinCells.empty() ? kBuiltinSkinCells : active.skinCells.data());
  if (!built) {
    // The files passed their checks: only memory can be short here. The built-in model answers.
    ActiveFaceModel builtin;
    // The contents stay empty here, so the next load of the same files differs from this result
    // and tries to build again.
    builtin.model = BuiltinFaceModel();
    for (DataFileUse use : active.files) {
      // A use without a path took no part in the build and keeps any refusal it already has.
      if (!use.path.empty()) use.refusal = use.path + ": the face model could not be built (out of memory)";
      use.path.clear();
      builtin.files.push_back(use);
    }
    return builtin;
  }
  active.model = std::move(model);
  return active;
}

const std::vector<DataFileKind>& FaceModelFileKinds() {
  static const std::vector<DataFileKind> kinds = DataFileKinds(FaceModelFileChecks(),
                                                               {BuiltinTemplate, BuiltinMask, BuiltinSkinCells});
  return kinds;
}

}  // namespace orvane
