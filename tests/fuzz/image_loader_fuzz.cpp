// The image loader on any file: a loaded image has one of the device's depths, the size the file
// gave, and survives being turned back into a QImage.
#include <QImage>
#include <QImageReader>
#include <cstdint>

#include "imaging/dib_image.h"
#include "imaging/dib_qimage.h"
#include "tests/fuzz/fuzz_input.h"

using namespace orvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Headers that claim huge pictures would only measure the allocator.
  QImageReader::setAllocationLimit(16);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputFile file(data, size);
  DibImage image;
  if (image.Load(file.path().c_str()) != S_OK) return 0;
  const int bits = image.BitsPerPixel();
  // 16 bits too: a 16-bit BMP keeps its depth.
  fuzz::Require(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32,
                "a device depth");
  fuzz::Require(image.Width() > 0 && image.Height() != 0 && image.Bits() != nullptr, "pixels to walk");
  const QImage shown = DisplayedImage(*image.Bitmap());
  fuzz::Require(shown.width() == image.Width(), "the displayed image keeps the width");
  return 0;
}
