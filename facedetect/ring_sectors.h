// The ring of 24 sectors of 15 degrees around the centre of a 19 x 19 window, in GrayImage order
// (row 0 at the bottom). Each byte is a sector 0...23 (0 below the centre, 6 right, 12 above,
// 18 left) or kNoSector. Every sector holds 10 pixels.
#pragma once

#include <cstdint>

namespace orvane {

constexpr uint8_t kNoSector = 63;
extern const uint8_t kRingSectorTable[361];

}  // namespace orvane
