// The per-window steps of the face search (FaceEngine::FindFace): the contrast of each window, its
// contrast stretch and its edge energy, 16 pixels at a time where the processor has SSE2. Each
// gives bit for bit the result of the plain operation it replaces, GrayImage::Stretch and the plain
// edge sum (tests/facedetect/window_kernels_test.cpp compares them).
#pragma once

#include <cstddef>
#include <cstdint>

#include "facedetect/face_patch.h"
#include "facedetect/gray_image.h"

namespace orvane {

// The 19 x 19 windows of one column of positions of an image, visited bottom to top. The histogram
// that the contrast stretch needs is carried from one window to the next (one row leaves, one row
// enters) instead of being counted again, and so are its two clipped ends, which move little.
class SlidingWindow {
 public:
  explicit SlidingWindow(const GrayImage& image) : m_image(image) {}

  // Window at (x, 0).
  void StartColumn(int32_t x);
  // From (x, y) to (x, y + 1).
  void StepUp();
  // GrayImage::Stretch's result for the current window: range + 1, or 1 for range 0.
  int32_t Contrast() const;
  // The window stretched as GrayImage::Stretch would leave it (range > 0).
  void StretchInto(FacePatch& patch) const;

 private:
  // Row r of the image leaves the histogram (delta -1) or enters it (+1).
  void MoveRow(int32_t r, int32_t delta);
  // Moves the clipped ends to where the histogram now puts them.
  void SettleEnds();

  const GrayImage& m_image;
  int32_t m_histogram[256] = {};
  int32_t m_x = 0;
  int32_t m_y = 0;
  // The clipped ends and how many pixels lie at or below m_low, at or above m_high.
  int32_t m_low = -1;
  int32_t m_high = 256;
  int32_t m_atOrBelowLow = 0;
  int32_t m_atOrAboveHigh = 0;
};

// The 19 x 19 window whose rows start stride bytes apart at window, contrast stretched into patch
// as GrayImage::Stretch maps a pixel for this low and range (1...255).
void StretchWindow(const uint8_t* window, size_t stride, int32_t low, int32_t range, FacePatch& patch);

// The patch's edge energy (the sum over its pixels of the larger of the vertical and horizontal
// neighbour differences) > limit, summing only as far as needed.
bool EdgeEnergyExceeds(const FacePatch& patch, uint32_t limit);

}  // namespace orvane
