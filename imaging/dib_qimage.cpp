/*
 * Copies pixels between a section's memory layout and a QImage, whose row 0 is the top row. Both
 * directions find the section's row through RowOf, which hides the storage order, and move only
 * the bytes that pixels use, not the row padding. 4-bit pixels are widened to one index per byte
 * on the way out and packed in pairs on the way back. An RGB32 image going into a 24-bit section
 * takes a shorter path that needs no converted copy.
 */
#include "imaging/dib_qimage.h"

#include <QList>
#include <cstring>

namespace orvane {

namespace {

int32_t Rows(const DibSection& s) { return s.headerHeight < 0 ? -s.headerHeight : s.headerHeight; }

// Memory row of displayed row r.
uint8_t* RowOf(const DibSection& s, int32_t r) {
  // Bottom-up with 3 rows, displayed row 0 is memory row 2 and displayed row 2 is memory row 0.
  const int32_t memRow = s.headerHeight > 0 ? Rows(s) - 1 - r : r;
  return s.pixels.get() + static_cast<int64_t>(memRow) * s.stride;
}

QList<QRgb> ColorList(const DibSection& s) {
  const int n = s.bitsPerPixel >= 8 ? 256 : 1 << s.bitsPerPixel;
  QList<QRgb> list;
  list.reserve(n);
  for (int i = 0; i < n; ++i) list.push_back(qRgb(s.colors[i].red, s.colors[i].green, s.colors[i].blue));
  return list;
}

}  // namespace

QImage DisplayedImage(const DibSection& s) {
  const int32_t w = s.width;
  const int32_t h = Rows(s);
  QImage::Format format = QImage::Format_RGB32;
  switch (s.bitsPerPixel) {
    case 1: format = QImage::Format_Mono; break;
    case 4: case 8: format = QImage::Format_Indexed8; break;
    case 16: format = QImage::Format_RGB555; break;
    case 24: format = QImage::Format_BGR888; break;
    default: break;
  }
  QImage image(w, h, format);
  if (image.isNull()) return image;
  if (s.bitsPerPixel <= 8) image.setColorTable(ColorList(s));
  for (int32_t r = 0; r < h; ++r) {
    const uint8_t* src = RowOf(s, r);
    uint8_t* dst = image.scanLine(r);
    switch (s.bitsPerPixel) {
      case 4:
        // The high half of a byte is the left pixel: 0xA3 gives index 10 at an even x and 3 at the
        // odd x after it.
        for (int32_t x = 0; x < w; ++x) dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
        break;
      case 32:
        std::memcpy(dst, src, static_cast<size_t>(w) * 4);
        for (int32_t x = 0; x < w; ++x) dst[x * 4 + 3] = 0xFF;
        break;
      default:
        // Bits round up to whole bytes: 10 pixels of 1 bit take 2 bytes.
        std::memcpy(dst, src, (static_cast<size_t>(w) * s.bitsPerPixel + 7) / 8);
        break;
    }
  }
  return image;
}

namespace {

// 32-bit pixels (blue, green, red, unused in memory) into 24-bit rows in one pass: what converting
// to BGR888 and copying gives, without the converted copy of the whole image.
void StoreRgb32As24(DibSection& s, const QImage& image) {
  const int32_t w = s.width;
  for (int32_t r = 0; r < Rows(s); ++r) {
    const uint8_t* from = image.constScanLine(r);
    uint8_t* to = RowOf(s, r);
    for (int32_t x = 0; x < w; ++x, from += 4, to += 3) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
}

}  // namespace

void StoreDisplayed(DibSection& s, const QImage& image) {
  const int32_t w = s.width;
  const int32_t h = Rows(s);
  // The copy loops trust both sizes to agree, so an image of another size leaves the section
  // unchanged.
  if (image.width() != w || image.height() != h) return;
  if (s.bitsPerPixel == 24 && image.format() == QImage::Format_RGB32) {
    StoreRgb32As24(s, image);
    return;
  }
  const auto noDither = Qt::ThresholdDither | Qt::AvoidDither;
  QImage src;
  switch (s.bitsPerPixel) {
    // Palette images already in index form keep their indices; others map to the nearest colour.
    case 1:
      src = image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB
                ? image.convertToFormat(QImage::Format_Mono)
                : image.convertToFormat(QImage::Format_Mono, ColorList(s), noDither);
      break;
    case 4: case 8:
      // Indices are taken as they stand, without looking at the image's own colour table.
      src = image.format() == QImage::Format_Indexed8
                ? image
                : image.convertToFormat(QImage::Format_Indexed8, ColorList(s), noDither);
      break;
    case 16: src = image.convertToFormat(QImage::Format_RGB555); break;
    case 24: src = image.convertToFormat(QImage::Format_BGR888); break;
    default: src = image.convertToFormat(QImage::Format_RGB32); break;
  }
  // A failed conversion leaves the section as it was.
  if (src.isNull()) return;
  for (int32_t r = 0; r < h; ++r) {
    const uint8_t* from = src.constScanLine(r);
    uint8_t* to = RowOf(s, r);
    switch (s.bitsPerPixel) {
      case 4:
        for (int32_t x = 0; x < w; ++x) {
          // An index above 15 loses its high bits here: 18 is stored as 2.
          const uint8_t v = from[x] & 0x0F;
          // Two pixels share the byte, so the other half is kept: index 5 at x = 3 turns byte 1
          // from 0xA3 into 0xA5.
          to[x / 2] = (x & 1) ? static_cast<uint8_t>((to[x / 2] & 0xF0) | v)
                              : static_cast<uint8_t>((to[x / 2] & 0x0F) | (v << 4));
        }
        break;
      case 32:
        for (int32_t x = 0; x < w; ++x) std::memcpy(to + x * 4, from + x * 4, 3);
        break;
      default:
        std::memcpy(to, from, (static_cast<size_t>(w) * s.bitsPerPixel + 7) / 8);
        break;
    }
  }
}

}  // namespace orvane
