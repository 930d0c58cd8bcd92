#include "facedetect/skin_table.h"

#include <new>

namespace orvane {

bool SkinTable::Build(uint32_t levels, const int32_t* cells) {
  const uint64_t count = uint64_t{levels} * levels * levels;
  if (levels == 0 || count > (uint64_t{1} << 30)) return false;
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[count]());
  if (!data) return false;
  int32_t bits = 0;
  for (uint32_t l = levels; l % 2 == 0; l /= 2) ++bits;
  m_bits = bits;
  m_shift = 8 - bits;
  m_cellCount = static_cast<uint32_t>(count);
  m_data = std::move(data);
  // The list ends at its first entry <= 0, so cell 0 can never be marked.
  for (const int32_t* cell = cells; cell != nullptr && *cell > 0; ++cell) {
    if (static_cast<uint32_t>(*cell) < m_cellCount) m_data[*cell] = 255;
  }
  return true;
}

}  // namespace orvane
