// Conversions between a bitmap section and a QImage in displayed row order (top row first).
#pragma once

#include <QImage>

#include "imaging/dib_section.h"

namespace orvane {

// The section's pixels in displayed order: 1 bit as Mono, 4 and 8 bits as Indexed8 with the
// colour table, 16 as RGB555, 24 as BGR888, 32 as RGB32 (the fourth byte read as opaque).
QImage DisplayedImage(const DibSection& section);

// Writes an image of the section's size back into the section, converting to its depth (palette
// depths map each colour to the nearest table entry). The fourth byte of 32-bit pixels is kept.
void StoreDisplayed(DibSection& section, const QImage& image);

}  // namespace orvane
