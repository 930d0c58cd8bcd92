// The built-in skin model, compiled in from data/skin_cells.txt by the build. The list file holds
// only the cells; the end marker SkinTable::Build stops at is added here.
#include <iterator>

#include "facedetect/skin_table.h"

namespace orvane {
namespace {

constexpr int32_t kEndOfCells = -1;

}  // namespace

const int32_t kBuiltinSkinCells[] = {
#include "facedetect/skin_cells.inc"
    kEndOfCells};
const uint32_t kBuiltinSkinCellCount = std::size(kBuiltinSkinCells) - 1;

}  // namespace orvane
