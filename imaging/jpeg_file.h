// Colour JPEG files decoded straight into a true-colour section, row by row in place, without the
// 32-bit image and the conversion back that the general image reader goes through. The pixels are
// the decoder's, with the general reader's settings, so both give the same bytes. Whatever this
// does not take (not a JPEG, grey or four-component files, a damaged file) is left to the general
// reader, which decides as before.
#pragma once

#include <cstdint>

#include "imaging/dib_section.h"
#include "imaging/image_load_report.h"

namespace orvane {

enum class JpegLoad {
  kLoaded,    // *bitmap holds a new 24-bit section (bottom-up) with the picture
  kTooLarge,  // the header declares more pixels than a true-colour section holds
  kNoMemory,  // the section could not be had
  kNotTaken,  // for the general reader
};

// Reads the open file `fd` from where it stands (the caller puts it back for the general reader).
// A picture whose pixels would take more than `largestPixelBytes` is left to the general reader,
// which refuses it under the same limit. `report` says whether the file was cut short.
JpegLoad LoadColourJpeg(int fd, int64_t largestPixelBytes, BitmapHandle* bitmap, ImageLoadReport& report);

}  // namespace orvane
