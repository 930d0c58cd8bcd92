// The marks drawn on small areas leave the bytes that the same painter calls leave on a canvas of
// the whole photograph.
#include "facedetect/face_marks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "facedetect/text_drawing.h"
#include "imaging/dib_image.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;

// A noisy photograph-like fixture, so that any pixel drawn or blended differently shows.
void PaintFixture(DibImage& image) {
  ASSERT_TRUE(image.Create(kWidth, kHeight, 24));
  uint32_t noise = 99;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth * 3; ++x) {
      noise = noise * 1664525u + 1013904223u;
      image.Bits()[static_cast<int64_t>(y) * image.Pitch() + x] = static_cast<uint8_t>(noise >> 24);
    }
}

bool SamePixels(const DibImage& a, const DibImage& b) {
  const size_t bytes = static_cast<size_t>(a.Bitmap()->stride) * kHeight;
  return std::memcmp(a.Bitmap()->pixels.get(), b.Bitmap()->pixels.get(), bytes) == 0;
}

// Rectangles in rows from the bottom: inside, touching and crossing the edges, thin, one point.
const std::vector<RegionRect> kRects = {
    {20, 30, 90, 100}, {0, 0, kWidth - 1, kHeight - 1}, {150, 110, 170, 130}, {-5, 40, 12, 50},
    {60, 60, 63, 61},  {70, 20, 71, 90},               {40, 5, 40, 5},       {100, 10, 140, 16}};

TEST(FaceMarksTest, OutlinesMatchTheWholeImagePainter) {
  DibImage areas, whole;
  PaintFixture(areas);
  PaintFixture(whole);
  for (const RegionRect& r : kRects) FaceMarks::Outline(areas, r);
  QPainter* dc = whole.LendDc();
  for (const RegionRect& r : kRects) FaceMarks::OutlineOn(dc, r, kHeight);
  whole.ReturnDc();
  EXPECT_TRUE(SamePixels(areas, whole));
}

TEST(FaceMarksTest, LabelsMatchTheWholeImagePainter) {
  EnsureTextDrawing();
  ASSERT_TRUE(CanDrawText());
  // GBK labels as the tilt model gives them ("left 24 degrees", "right 7 degrees"), and one near
  // the right edge.
  const std::vector<std::pair<RegionRect, std::string>> labels = {
      {{20, 30, 90, 100}, "\xD7\xF3\xC7\xE3" "24\xB6\xC8"},
      {{5, 60, 40, 110}, "\xD3\xD2\xC7\xE3" "7\xB6\xC8"},
      {{140, 100, 159, 119}, "\xD7\xF3\xC7\xE3" "8\xB6\xC8"}};
  DibImage areas, whole;
  PaintFixture(areas);
  PaintFixture(whole);
  FaceMarks marks;
  for (const auto& [face, label] : labels) {
    FaceMarks::Outline(areas, face);
    marks.Label(areas, face, label);
  }
  QPainter* dc = whole.LendDc();
  for (const auto& [face, label] : labels) {
    FaceMarks::OutlineOn(dc, face, kHeight);
    FaceMarks::LabelOn(dc, face, kHeight, label);
  }
  whole.ReturnDc();
  EXPECT_TRUE(SamePixels(areas, whole));
}

}  // namespace
}  // namespace orvane
