// GrayImage: the 8-bit single-channel image every stage of face detection works on. Row 0 is the
// bottom row as displayed (the memory order of a bottom-up bitmap); pixel r * width + c is column
// c of row r, rows without gaps. Results follow the HRESULT convention of imaging/result_code.h.
#pragma once

#include <cstdint>

#include "imaging/dib_section.h"
#include "imaging/pixel_memory.h"
#include "results/hresult.h"

namespace orvane {

class DibImage;
class SkinTable;
struct RegionRect;

class GrayImage {
 public:
  // Stretch clips this share of the pixels at each end of the histogram ...
  static constexpr double kStretchClip = 0.013;
  // ... and spreads the rest over this many levels.
  static constexpr double kStretchSpan = 256.0;

  GrayImage() = default;
  virtual ~GrayImage();
  GrayImage(const GrayImage&) = delete;
  GrayImage& operator=(const GrayImage&) = delete;

  // The four overridable operations, in this order.
  virtual bool IsEmpty() const;
  // Grey of a 24- or 8-bit bitmap: (blue + green + 2 * red) / 4. E_BADDEPTH for other depths.
  virtual HRESULT FromDib(const DibImage& dib);
  // Skin map of a 24-bit bitmap: each pixel becomes the table's byte for its colour.
  virtual HRESULT FromDibByTable(const DibImage& dib, const SkinTable& table);
  // 1 when the size is already width x height (pixels kept), 0 for a new buffer (contents
  // undefined), E_OUTOFMEMORY with the old buffer kept.
  virtual HRESULT Create(uint32_t width, uint32_t height);

  uint32_t width() const { return m_width; }
  uint32_t height() const { return m_height; }
  uint8_t* data() { return m_data; }
  const uint8_t* data() const { return m_data; }
  uint8_t* Row(uint32_t r) { return m_data + static_cast<size_t>(r) * m_width; }
  const uint8_t* Row(uint32_t r) const { return m_data + static_cast<size_t>(r) * m_width; }

  // Fills this image (its own size) with the window of source whose bottom-left pixel is (x, y).
  // A window that does not lie inside the source leaves this image unchanged.
  void CopyFrom(const GrayImage& source, uint32_t x, uint32_t y);
  // A new bottom-up 24-bit bitmap with blue = green = red = grey, owned by the caller; null when it
  // cannot be made.
  BitmapHandle ToDib() const;
  // Area-average resampling of source's rectangle (x, y, w columns, h rows) into this image's size.
  void ResampleFrom(const GrayImage& source, int32_t x, int32_t y, int32_t w, int32_t h);
  // Fills target (same size as this image) with this image turned about its centre by angle
  // degrees (single precision), bilinear; points mapped outside the interior give 0.
  void RotateInto(GrayImage& target, float angle) const;
  // Contrast stretch in place, clipping 1.3% at each end; returns range + 1 (1: left unchanged).
  int32_t Stretch();
  // Candidate rectangles of a skin map (255 skin, 0 not); returns how many records were written.
  uint32_t FindSkinRegions(RegionRect* records, uint32_t capacity) const;

 protected:
  // For images whose pixels live elsewhere (FacePatch); such a buffer is never freed here.
  GrayImage(uint32_t width, uint32_t height, uint8_t* pixels) : m_width(width), m_height(height), m_data(pixels) {}

  uint32_t m_width = 0;
  uint32_t m_height = 0;
  uint8_t* m_data = nullptr;

 private:
  PixelBlock m_owned;  // m_data's block, unless the pixels live elsewhere
};

}  // namespace orvane
