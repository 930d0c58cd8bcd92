// Bitmaps 201 (average upright face) and 202 (its weight mask), compiled in from resources/ as
// the bytes of their BMP files. tools/face_model/make_face_model.py makes them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane {

extern const uint8_t kFaceTemplateBitmap[];
extern const size_t kFaceTemplateBitmapSize;
extern const uint8_t kFaceMaskBitmap[];
extern const size_t kFaceMaskBitmapSize;

// A compiled-in 24-bit BMP file as a bitmap section, or false when the bytes are not one.
class DibImage;
bool LoadBitmapResource(const uint8_t* bytes, size_t size, DibImage& image);

}  // namespace orvane
