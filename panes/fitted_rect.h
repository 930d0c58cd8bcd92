// Where an image of srcWidth x srcHeight lands when fitted, aspect kept, into a box of
// boxWidth x boxHeight at (x, y): full box height for a relatively taller image, centred across,
// else full box width, centred down.
#pragma once

#include <QRect>

namespace orvane {

inline QRect FittedRect(int x, int y, int boxWidth, int boxHeight, int srcWidth, int srcHeight) {
  // The product is a 32-bit one; division and comparison are done in doubles.
  const int product = boxHeight * srcWidth;
  if (static_cast<double>(product) / boxWidth < srcHeight) {
    const int drawnWidth = static_cast<int>(srcWidth / (static_cast<double>(srcHeight) / boxHeight));
    return QRect(x + (boxWidth - drawnWidth) / 2, y, drawnWidth, boxHeight);
  }
  const int drawnHeight = static_cast<int>(srcHeight / (static_cast<double>(srcWidth) / boxWidth));
  return QRect(x, y + (boxHeight - drawnHeight) / 2, boxWidth, drawnHeight);
}

}  // namespace orvane
