// A second, independent face detector (a boosted cascade of the OpenCV library) shown beside the
// device's own answer. It never feeds the device's result; it only gives boxes to compare with.
#pragma once

#include <string>
#include <vector>

#include "facedetect/region_rect.h"

namespace orvane {

class DibImage;

struct ReferenceFaces {
  std::vector<RegionRect> boxes;  // engine coordinates: rows counted from the bottom, inclusive
  std::string error;              // empty when the search ran
};

// The frontal-face cascade: $ORVANE_FACE_CASCADE when set, else the file of Debian's opencv-data.
std::string ReferenceCascadePath();

// What to tell a person when the cascade at `cascadePath` is not there: which package gives it,
// and how to name another.
std::string MissingCascadeMessage(const std::string& cascadePath);

// Faces in a 24-bit image, searched with scale factor 1.1, 3 neighbours and a smallest face of
// 20 pixels on one thread; boxes sorted top to bottom, then left to right. A missing or unreadable
// cascade or an image of another depth gives an error naming the cause and no boxes.
ReferenceFaces FindReferenceFaces(const DibImage& image,
                                  const std::string& cascadePath = ReferenceCascadePath());

// The same for an image file (local 8-bit file name), read on its own: what the device's engine
// does with its copy of the photograph does not reach the reference.
ReferenceFaces FindReferenceFacesInFile(const std::string& fileName,
                                        const std::string& cascadePath = ReferenceCascadePath());

}  // namespace orvane
