// Bitmaps 201 and 202, compiled in byte for byte from resources/face_template_201.bmp and
// resources/face_mask_202.bmp by the build.
#include "facedetect/face_model_bitmaps.h"

namespace orvane {

const uint8_t kFaceTemplateBitmap[] = {
#include "facedetect/face_template_201.inc"
};
const size_t kFaceTemplateBitmapSize = sizeof kFaceTemplateBitmap;

const uint8_t kFaceMaskBitmap[] = {
#include "facedetect/face_mask_202.inc"
};
const size_t kFaceMaskBitmapSize = sizeof kFaceMaskBitmap;

}  // namespace orvane
