// The face model: the skin table and the 24 rotated templates and masks, built once from bitmaps
// 201 and 202 and the skin cells.
#include "facedetect/face_model.h"

#include <cstring>

#include "facedetect/face_model_bitmaps.h"
#include "facedetect/gray_image.h"
#include "imaging/bmp_layout.h"
#include "imaging/dib_image.h"

namespace orvane {

namespace {

// Templates and masks are the 19 x 19 middle of the turned bitmaps, which leave room to turn.
constexpr uint32_t kPatchOffset = 10;
constexpr int kDegreesPerOrientation = 360 / kFaceOrientations;

// The bytes are put together lowest first, so the result depends neither on the machine's byte
// order nor on the alignment of p. The top byte is cast before its shift because as an int it
// could run into the sign bit.
uint32_t ReadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool GrayFromBitmapFile(const std::string& bytes, GrayImage& gray) {
  DibImage dib;
  if (!LoadBitmapResource(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dib)) return false;
  return gray.FromDib(dib) >= 0;
}

}  // namespace

// Image row r is copied from stored row height - 1 - r, without the row's padding. All header
// checks come before Create, so a file they refuse leaves image untouched.
bool LoadBitmapResource(const uint8_t* bytes, size_t size, DibImage& image) {
  if (size < bmp::kInfoEnd || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint32_t offset = ReadU32(bytes + bmp::kPixelOffsetAt);
  const int32_t width = static_cast<int32_t>(ReadU32(bytes + bmp::kWidthAt));
  const int32_t height = static_cast<int32_t>(ReadU32(bytes + bmp::kHeightAt));
  // A negative height, which marks a BMP stored top row first, is refused here too.
  if (ReadU16(bytes + bmp::kBitCountAt) != kTrueColorBits || ReadU32(bytes + bmp::kCompressionAt) != 0 || width <= 0 ||
      height <= 0)
    return false;
  // Stored rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, and (15 + 3) &
  // ~3 = 16.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  // Testing offset first keeps the unsigned subtraction from wrapping, and dividing by stride
  // avoids a product that could overflow.
  if (offset > size || (size - offset) / stride < static_cast<size_t>(height)) return false;
  if (!image.Create(width, height, kTrueColorBits)) return false;
  // The file stores the bottom row first.
  for (int32_t r = 0; r < height; ++r)
    std::memcpy(image.Bits() + static_cast<ptrdiff_t>(r) * image.Pitch(),
                bytes + offset + static_cast<size_t>(height - 1 - r) * stride, static_cast<size_t>(width) * 3);
  return true;
}

bool FaceModel::Build(const std::string& templateBmp, const std::string& maskBmp, const int32_t* skinCells) {
  return m_skinTable.Build(kBuiltinSkinLevels, skinCells) && BuildTemplates(templateBmp, maskBmp);
}

// Every failure returns before the loop, so the templates and masks are either all written or left
// as they were.
bool FaceModel::BuildTemplates(const std::string& templateBmp, const std::string& maskBmp) {
  GrayImage face;
  GrayImage mask;
  if (!GrayFromBitmapFile(templateBmp, face)) return false;
  if (!GrayFromBitmapFile(maskBmp, mask)) return false;
  GrayImage turnedFace;
  GrayImage turnedMask;
  if (turnedFace.Create(face.width(), face.height()) < 0) return false;
  if (turnedMask.Create(mask.width(), mask.height()) < 0) return false;
  for (int k = 0; k < kFaceOrientations; ++k) {
    // RotateInto turns by minus its angle, so template k shows the face turned by k steps.
    const float angle = -static_cast<float>(kDegreesPerOrientation) * static_cast<float>(k);
    // For k = 6 the angle is -15 * 6 = -90. The mask below is turned by the same angle, so mask k
    // stays aligned with template k.
    face.RotateInto(turnedFace, angle);
    m_templates[k].CopyFrom(turnedFace, kPatchOffset, kPatchOffset);
    // Only the template is stretched; the mask keeps its values as copied.
    m_templates[k].Stretch();
    mask.RotateInto(turnedMask, angle);
    m_masks[k].CopyFrom(turnedMask, kPatchOffset, kPatchOffset);
  }
  return true;
}

std::shared_ptr<const FaceModel> BuiltinFaceModel() {
  // A static local is initialised once even when threads race to the first call, and later calls
  // share that model.
  static const std::shared_ptr<const FaceModel> model = [] {
    auto built = std::make_shared<FaceModel>();
    // The sizes are passed because a BMP contains zero bytes, where a string made from the pointer
    // alone would end.
    built->Build(std::string(reinterpret_cast<const char*>(kFaceTemplateBitmap), kFaceTemplateBitmapSize),
                 std::string(reinterpret_cast<const char*>(kFaceMaskBitmap), kFaceMaskBitmapSize), kBuiltinSkinCells);
    return built;
  }();
  return model;
}

}  // namespace orvane
