/*
 * Scales a table of pixel rows, stacked top to bottom without gaps, and unites them into the
 * window's region.
 */
#include "host/device_outline.h"

#include <cmath>

namespace orvane {

const OutlineRect kDeviceOutline[kDeviceOutlineRects] = {
    {31, 9, 455, 10}, {30, 10, 456, 11}, {29, 11, 457, 12},
    {28, 12, 458, 13}, {27, 13, 459, 14}, {26, 14, 460, 15},
    {25, 15, 461, 16}, {24, 16, 462, 17}, {23, 17, 463, 18},
    {22, 18, 464, 19}, {21, 19, 465, 20}, {20, 20, 466, 21},
    {19, 21, 467, 22}, {18, 22, 468, 202}, {19, 202, 467, 203},
    {19, 203, 466, 204}, {20, 204, 465, 205}, {21, 205, 464, 206},
    {22, 206, 463, 207}, {23, 207, 462, 208}, {24, 208, 462, 211},
    {23, 211, 463, 212}, {22, 212, 464, 213}, {21, 213, 465, 214},
    {20, 214, 466, 215}, {19, 215, 467, 216}, {18, 216, 468, 396},
    {18, 396, 467, 397}, {18, 397, 466, 398}, {19, 398, 465, 399},
    {20, 399, 464, 400}, {21, 400, 463, 401}, {22, 401, 462, 402},
    {23, 402, 461, 403}, {24, 403, 460, 404}, {25, 404, 459, 405},
    {26, 405, 458, 406}, {27, 406, 457, 407}, {28, 407, 456, 408},
    {29, 408, 455, 409}, {30, 409, 454, 410},
};

QRegion DeviceOutlineRegion(double scale) {
  // Neighbours share an edge and so its rounding: at 1.5, edge 10 gives 15 both as a bottom and as
  // the next top.
  const auto scaled = [scale](int edge) { return static_cast<int>(std::lround(edge * scale)); };
  QRegion region;
  // QRect includes its second corner, hence the -1; at 0.5, edges 9 and 10 both give 5 and that
  // row adds nothing.
  for (const OutlineRect& r : kDeviceOutline)
    region += QRect(QPoint(scaled(r.left), scaled(r.top)), QPoint(scaled(r.right) - 1, scaled(r.bottom) - 1));
  return region;
}

}  // namespace orvane
