// Chunk navigation in a RIFF file, read-only: find a chunk among the siblings
// at the current position, enter it, leave it again. Chunk headers are a
// four-character code and a 32-bit little-endian size; an odd-sized body is
// followed by one pad byte.
#pragma once

#include <cstdint>
#include <cstdio>

namespace orvane {

struct RiffChunk {
  uint32_t id = 0;
  uint32_t size = 0;        // body size from the header
  uint64_t dataOffset = 0;  // file offset of the body (after the form type for RIFF chunks)
  uint32_t formType = 0;    // RIFF chunks only
};

constexpr uint32_t FourCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

// Borrows an open file; never closes it.
class RiffReader {
 public:
  explicit RiffReader(std::FILE* file) : m_file(file) {}

  // From the current position, walks the top-level chunks for a "RIFF" chunk
  // of the given form type and enters it (position after the form type).
  bool FindRiff(uint32_t formType, RiffChunk& chunk);
  // From the current position up to the end of `parent`, walks the sub-chunks
  // for one with the given id and enters it (position at its body).
  bool FindChunk(uint32_t id, const RiffChunk& parent, RiffChunk& chunk);
  // Moves to the end of `chunk`, pad byte included.
  bool Ascend(const RiffChunk& chunk);
  // Reads up to `size` bytes at the current position; returns the count read.
  size_t Read(void* buffer, size_t size);
  // Bytes from the current position to the end of the file.
  uint64_t BytesLeft();

 private:
  bool ReadHeader(uint32_t& id, uint32_t& size);
  bool Seek(uint64_t offset);
  uint64_t Tell();

  std::FILE* m_file;
};

}  // namespace orvane
