// The marks a detection draws: green outlines, 3 pixels wide, around candidate regions and faces,
// and the faces' tilt labels, black on a green box. Each mark is drawn on the few pixels it can
// touch (DibImage::DrawInArea), not through a canvas of the whole photograph; the pixels are
// those the same painter calls leave on the whole image (the *On functions, which tests compare).
#pragma once

#include <QFontMetrics>

#include <cstdint>
#include <optional>
#include <string>

#include "facedetect/region_rect.h"

class QPainter;

namespace orvane {

class DibImage;

class FaceMarks {
 public:
  // r is in rows from the bottom.
  static void Outline(DibImage& image, const RegionRect& r);
  // The GBK label at the face's lower-left corner. The fonts are loaded at the first label.
  void Label(DibImage& image, const RegionRect& face, const std::string& gbkLabel);

  // The same marks through a painter on the whole image, height rows high.
  static void OutlineOn(QPainter* dc, const RegionRect& r, int32_t height);
  static void LabelOn(QPainter* dc, const RegionRect& face, int32_t height, const std::string& gbkLabel);

 private:
  const QFontMetrics& Metrics();

  std::optional<QFontMetrics> m_metrics;
};

}  // namespace orvane
