// FacePatch: a GrayImage fixed at 19 x 19 with its pixels inside the object, so the face search
// can reuse one patch for every window it examines without allocating.
#pragma once

#include <cstdint>

#include "facedetect/gray_image.h"

namespace orvane {

class FacePatch : public GrayImage {
 public:
  static constexpr uint32_t kSide = 19;
  static constexpr uint32_t kPixels = kSide * kSide;
  static constexpr int kSectors = 24;

  FacePatch();
  FacePatch(const FacePatch& other);
  FacePatch& operator=(const FacePatch& other);
  ~FacePatch() override = default;

  bool IsEmpty() const override { return false; }
  HRESULT FromDib(const DibImage&) override { return E_NOTIMPL; }
  // 1 for 19 x 19, E_INVALIDARG otherwise; never changes anything.
  HRESULT Create(uint32_t width, uint32_t height) override;

  // Sums of the pixels of each of the 24 ring sectors (kRingSectorTable).
  void RingProfile(int32_t profile[kSectors]) const;
  // Called on a template: d = (template - window) * mask per pixel; mean = sum d / 361 and
  // meanSquare = sum d^2 / (361 * 20000).
  void Compare(const FacePatch& window, const FacePatch& mask, double* mean, double* meanSquare) const;

 private:
  uint8_t m_pixels[kPixels] = {};
};

}  // namespace orvane
