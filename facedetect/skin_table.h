// SkinTable: one byte per colour cell (255 skin, 0 not), each 8-bit channel quantised by a shift.
// The cell of (R, G, B) is ((R >> shift) << bits | (G >> shift)) << bits | (B >> shift).
#pragma once

#include <cstdint>
#include <memory>

namespace orvane {

class SkinTable {
 public:
  // Fills the table with levels^3 cells from a list of cell indices that ends at the first entry
  // <= 0; indices outside the table are ignored. False when the table cannot be allocated.
  bool Build(uint32_t levels, const int32_t* cells);

  int32_t shift() const { return m_shift; }
  int32_t bits() const { return m_bits; }
  const uint8_t* data() const { return m_data.get(); }
  uint32_t CellIndex(uint8_t red, uint8_t green, uint8_t blue) const {
    return ((static_cast<uint32_t>(red >> m_shift) << m_bits | static_cast<uint32_t>(green >> m_shift))
            << m_bits) | static_cast<uint32_t>(blue >> m_shift);
  }
  uint8_t Classify(uint8_t red, uint8_t green, uint8_t blue) const {
    return m_data[CellIndex(red, green, blue)];
  }

 private:
  int32_t m_shift = 0;
  int32_t m_bits = 0;
  uint32_t m_cellCount = 0;
  std::unique_ptr<uint8_t[]> m_data;
};

// The built-in skin model: ascending cell indices of a kBuiltinSkinLevels-level table ended by -1.
constexpr uint32_t kBuiltinSkinLevels = 64;
extern const int32_t kBuiltinSkinCells[];
extern const uint32_t kBuiltinSkinCellCount;  // entries before the -1

}  // namespace orvane
