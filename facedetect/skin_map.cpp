// The skin map: GrayImage::FromDibByTable.
#include "facedetect/gray_image.h"
#include "facedetect/skin_table.h"
#include "imaging/dib_image.h"

namespace orvane {

HRESULT GrayImage::FromDibByTable(const DibImage& dib, const SkinTable& table) {
  // Both checks precede Create, so a call they reject leaves this image unchanged.
  if (dib.BitsPerPixel() != kTrueColorBits) return E_BADDEPTH;
  if (table.data() == nullptr) return E_INVALIDARG;
  const HRESULT created = Create(static_cast<uint32_t>(dib.Width()), static_cast<uint32_t>(dib.Height()));
  // Create's 1 for a kept buffer is also success, so only negative codes return here.
  if (created < 0) return created;
  const uint8_t* src = dib.Bits();
  // The first source row lands in row m_height - 1, the last in row 0.
  for (uint32_t r = m_height; r-- > 0; src += dib.Pitch()) {
    uint8_t* dst = Row(r);
    const uint8_t* p = src;
    // Pixels are stored blue, green, red.
    for (uint32_t c = 0; c < m_width; ++c, p += 3) dst[c] = table.Classify(p[2], p[1], p[0]);
  }
  return S_OK;
}

}  // namespace orvane
