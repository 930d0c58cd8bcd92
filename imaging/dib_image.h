// DibImage: the device's one image type. It owns a bitmap section and describes its memory so
// that pixels can be walked row by row: Bits() is the first byte of the top displayed row and
// Pitch() the signed step to the row displayed below it (negative for bottom-up storage).
// Drawing goes through a lent QPainter; image files are read and written by Load and Save.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "imaging/dib_section.h"
#include "imaging/image_load_report.h"
#include "results/hresult.h"

class QImage;
class QRect;
class QPainter;

namespace orvane {

class DibImage {
 public:
  DibImage();
  virtual ~DibImage();
  DibImage(const DibImage&) = delete;
  DibImage& operator=(const DibImage&) = delete;

  // A blank image; a positive height stores bottom-up, a negative one top-down. 8 bits per pixel
  // or fewer get 256 black colour-table entries. False (image left empty) when it cannot be made.
  bool Create(int32_t width, int32_t height, int32_t bitsPerPixel);
  // Takes ownership of a section (a held one is destroyed first); null leaves the image empty.
  void Attach(BitmapHandle bitmap);
  // Hands the section to the caller and empties the image without deleting it.
  BitmapHandle Detach();
  // Deletes the section; nothing happens for an empty image.
  void Destroy();

  BitmapHandle Bitmap() const { return m_bitmap; }
  uint8_t* Bits() const { return m_bits; }
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  int32_t Pitch() const { return m_pitch; }
  int32_t BitsPerPixel() const { return m_bitsPerPixel; }

  // Counted: the first lend binds a painter to the image in displayed coordinates (y = 0 is the
  // top row), later lends return the same painter, and the return that brings the count back to
  // 0 ends it and leaves what was drawn in the pixels. Null for an empty image.
  QPainter* LendDc();
  void ReturnDc();

  // Draws on the pixels of area (displayed coordinates, clipped to the image) only: draw gets a
  // fresh painter in the image's coordinates on a 32-bit canvas of the area, written back after.
  // When all that draw touches lies inside area, the pixels are those a lent painter leaves, at a
  // cost that follows the area instead of the image. False for an empty image.
  bool DrawInArea(const QRect& area, const std::function<void(QPainter*)>& draw);

  // Colour-table entries [first, first + count) of a palette image; the result is the number of
  // entries read or written (0 for images of more than 8 bits per pixel).
  uint32_t GetColorTable(uint32_t first, uint32_t count, RgbQuad* entries) const;
  uint32_t SetColorTable(uint32_t first, uint32_t count, const RgbQuad* entries);

  // Plain stretched copy of the source rectangle (displayed coordinates) onto the target; the
  // target's own smoothing hint decides the stretching mode. False when nothing could be drawn.
  bool Draw(QPainter* target, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
            int ySrc, int srcWidth, int srcHeight);

  // Image files. The image must be empty for Load; the file name is in the local 8-bit encoding.
  // Results: S_OK or E_FAIL; Load gives E_OUTOFMEMORY, before decoding, for a file whose header
  // declares more pixels than a true-colour section holds (FitsDibSection). Anything but a regular
  // file (a FIFO, a device) is refused with E_FAIL without waiting on it. A failed Load may leave
  // a bitmap for the caller to destroy. `report` says what else the load found (a file cut short).
  HRESULT Load(const char* fileName);
  HRESULT Load(const char* fileName, ImageLoadReport& report);
  HRESULT Save(const char* fileName) const;

 private:
  void Describe();
  void EndLend();

  BitmapHandle m_bitmap = nullptr;
  uint8_t* m_bits = nullptr;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_pitch = 0;
  int32_t m_bitsPerPixel = 0;
  // Drawing surface while lent: the pixels in displayed order, written back at the last return
  // (a painter cannot draw through a negative row step, and flipping it would mirror text).
  std::unique_ptr<QImage> m_canvas;
  std::unique_ptr<QPainter> m_lentDc;
  int32_t m_lendCount = 0;
};

}  // namespace orvane
