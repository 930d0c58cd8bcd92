/*
 * Holds one bitmap section with a cached description of its rows, and moves drawing in and out of
 * its pixels. Attach fills the description and Detach clears it, so row pointers hold only in
 * between. A lend copies the pixels to a 32-bit canvas, and the section keeps its old pixels until
 * EndLend writes the canvas back; meanwhile Draw shows the canvas. DrawInArea works on 24-bit
 * pixels directly when no lend is open and otherwise goes through the lent painter.
 */
#include "imaging/dib_image.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "imaging/dib_qimage.h"

namespace orvane {

DibImage::DibImage() = default;
DibImage::~DibImage() { Destroy(); }

bool DibImage::Create(int32_t width, int32_t height, int32_t bitsPerPixel) {
  BitmapHandle bitmap = CreateDibSection(width, height, bitsPerPixel);
  if (bitmap == nullptr) return false;
  Attach(bitmap);
  return true;
}

void DibImage::Attach(BitmapHandle bitmap) {
  Destroy();
  m_bitmap = bitmap;
  Describe();
}

void DibImage::Describe() {
  if (m_bitmap == nullptr) return;
  const DibSection& s = *m_bitmap;
  m_width = s.width;
  m_height = s.headerHeight < 0 ? -s.headerHeight : s.headerHeight;
  m_bitsPerPixel = s.bitsPerPixel;
  if (s.headerHeight > 0) {
    // The top displayed row is the last one in memory: with 3 rows of 8 bytes it starts at byte
    // 16, and the pitch of -8 then leads to bytes 8 and 0.
    m_bits = s.pixels.get() + static_cast<int64_t>(m_height - 1) * s.stride;
    m_pitch = -s.stride;
  } else {
    m_bits = s.pixels.get();
    m_pitch = s.stride;
  }
}

BitmapHandle DibImage::Detach() {
  // A lend still open would draw into a bitmap we no longer hold: finish it first.
  EndLend();
  BitmapHandle bitmap = m_bitmap;
  m_bitmap = nullptr;
  m_bits = nullptr;
  m_width = m_height = m_pitch = m_bitsPerPixel = 0;
  return bitmap;
}

void DibImage::Destroy() {
  if (m_bitmap == nullptr) return;
  DeleteBitmap(Detach());
}

QPainter* DibImage::LendDc() {
  if (m_bitmap == nullptr) return nullptr;
  if (m_lendCount++ > 0) return m_lentDc.get();
  m_canvas = std::make_unique<QImage>(DisplayedImage(*m_bitmap).convertToFormat(QImage::Format_RGB32));
  m_lentDc = std::make_unique<QPainter>(m_canvas.get());
  return m_lentDc.get();
}

void DibImage::ReturnDc() {
  if (m_lendCount == 0) return;
  if (--m_lendCount == 0) EndLend();
}

void DibImage::EndLend() {
  // Detach can come here with lends still counted, so the count is cleared too; ReturnDc calls
  // that arrive later then do nothing.
  m_lendCount = 0;
  if (!m_lentDc) return;
  // The painter points at the canvas, so it must end and go before the canvas is read and freed.
  m_lentDc->end();
  m_lentDc.reset();
  if (m_bitmap != nullptr) StoreDisplayed(*m_bitmap, *m_canvas);
  m_canvas.reset();
}

bool DibImage::DrawInArea(const QRect& area, const std::function<void(QPainter*)>& draw) {
  if (m_bitmap == nullptr) return false;
  const QRect inside = area.intersected(QRect(0, 0, m_width, m_height));
  if (inside.isEmpty()) return true;
  // Pixels written directly during an open lend would be overwritten when its canvas is stored.
  if (m_bitsPerPixel != kTrueColorBits || m_lentDc) {
    // Other depths (and an open lend) go through the painter of the whole image.
    QPainter* dc = LendDc();
    dc->save();
    draw(dc);
    dc->restore();
    ReturnDc();
    return true;
  }
  // 24-bit pixels (blue, green, red) to 32-bit ones with an opaque fourth byte and back, as the
  // whole-image canvas holds them.
  QImage canvas(inside.size(), QImage::Format_RGB32);
  if (canvas.isNull()) return false;
  const int64_t left = int64_t{inside.left()} * 3;
  for (int r = 0; r < inside.height(); ++r) {
    // The pitch is signed, so this one formula finds the displayed row in both storage orders.
    const uint8_t* from = m_bits + static_cast<int64_t>(inside.top() + r) * m_pitch + left;
    uint8_t* to = canvas.scanLine(r);
    for (int x = 0; x < inside.width(); ++x, from += 3, to += 4) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      to[3] = 0xFF;
    }
  }
  {
    // The inner block ends the painter before the canvas is read back. For an area starting at
    // (10, 5), the shift puts image point (10, 5) on canvas point (0, 0).
    QPainter painter(&canvas);
    painter.translate(-inside.left(), -inside.top());
    draw(&painter);
  }
  for (int r = 0; r < inside.height(); ++r) {
    const uint8_t* from = canvas.constScanLine(r);
    uint8_t* to = m_bits + static_cast<int64_t>(inside.top() + r) * m_pitch + left;
    for (int x = 0; x < inside.width(); ++x, from += 4, to += 3) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  return true;
}

uint32_t DibImage::GetColorTable(uint32_t first, uint32_t count, RgbQuad* entries) const {
  if (m_bitmap == nullptr || m_bitsPerPixel > 8 || entries == nullptr) return 0;
  const uint32_t size = 1u << m_bitsPerPixel;
  if (first >= size) return 0;
  // A 4-bit table has 16 entries, so first 14 with count 5 gives 2. The check above keeps the
  // unsigned subtraction from wrapping.
  const uint32_t n = std::min(count, size - first);
  std::copy_n(m_bitmap->colors.begin() + first, n, entries);
  return n;
}

// Pixel indices stay as they are, so the picture changes colour. A canvas already lent keeps the
// old colours, and its end matches them to the new table.
uint32_t DibImage::SetColorTable(uint32_t first, uint32_t count, const RgbQuad* entries) {
  if (m_bitmap == nullptr || m_bitsPerPixel > 8 || entries == nullptr) return 0;
  const uint32_t size = 1u << m_bitsPerPixel;
  if (first >= size) return 0;
  const uint32_t n = std::min(count, size - first);
  std::copy_n(entries, n, m_bitmap->colors.begin() + first);
  return n;
}

bool DibImage::Draw(QPainter* target, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                    int ySrc, int srcWidth, int srcHeight) {
  if (m_bitmap == nullptr || target == nullptr || !target->isActive()) return false;
  // While lent, what has been drawn so far lives on the canvas.
  const QImage source = m_canvas ? *m_canvas : DisplayedImage(*m_bitmap);
  if (source.isNull()) return false;
  target->save();
  target->setCompositionMode(QPainter::CompositionMode_Source);
  target->drawImage(QRectF(xDest, yDest, destWidth, destHeight), source,
                    QRectF(xSrc, ySrc, srcWidth, srcHeight));
  target->restore();
  return true;
}

}  // namespace orvane
