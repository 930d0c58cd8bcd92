/*
 * Walks the chunks of a RIFF file by reading an eight-byte header, then either stopping at the
 * body or seeking past it to the next header. The file position is the shared state: FindRiff and
 * FindChunk both search forward from it, so chunks behind it are not found.
 */
#include "voice/riff_reader.h"

#include <sys/types.h>

#include "voice/little_endian.h"

namespace orvane {

namespace {

// Sums in 64 bits, so a size near 4 GiB cannot wrap. A body of 5 bytes at offset 20 ends at 26, as
// one of 6 bytes does.
uint64_t PaddedEnd(uint64_t dataOffset, uint32_t size) {
  return dataOffset + size + (size & 1u);
}

}  // namespace

bool RiffReader::Seek(uint64_t offset) {
  return fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

uint64_t RiffReader::Tell() {
  off_t at = ftello(m_file);
  return at < 0 ? 0 : static_cast<uint64_t>(at);
}

uint64_t RiffReader::BytesLeft() {
  uint64_t here = Tell();
  if (fseeko(m_file, 0, SEEK_END) != 0) return 0;
  uint64_t end = Tell();
  // Measuring moved to the file's end; the other methods work from the current position, so it is
  // put back.
  Seek(here);
  return end > here ? end - here : 0;
}

size_t RiffReader::Read(void* buffer, size_t size) {
  return std::fread(buffer, 1, size, m_file);
}

bool RiffReader::ReadHeader(uint32_t& id, uint32_t& size) {
  uint8_t header[8];
  if (Read(header, sizeof header) != sizeof header) return false;
  id = LittleEndian32(header);
  size = LittleEndian32(header + 4);
  return true;
}

bool RiffReader::FindRiff(uint32_t formType, RiffChunk& chunk) {
  for (;;) {
    uint64_t at = Tell();
    uint32_t id, size;
    if (!ReadHeader(id, size)) return false;
    if (id == FourCC('R', 'I', 'F', 'F') && size >= 4) {
      uint8_t form[4];
      if (Read(form, sizeof form) != sizeof form) return false;
      if (LittleEndian32(form) == formType) {
        chunk = {id, size, at + 12, formType};
        return true;
      }
    }
    // Counted from the chunk's start, so the form bytes read above do not matter. A size reaching
    // past the end of the file makes the next header read fail, which ends the loop.
    if (!Seek(PaddedEnd(at + 8, size))) return false;
  }
}

bool RiffReader::FindChunk(uint32_t id, const RiffChunk& parent, RiffChunk& chunk) {
  // A RIFF chunk's size counts its form type, which dataOffset already skips.
  uint64_t parentEnd = parent.id == FourCC('R', 'I', 'F', 'F')
                            ? parent.dataOffset - 4 + parent.size
                            : parent.dataOffset + parent.size;
  for (;;) {
    uint64_t at = Tell();
    // A whole header must fit in the parent. A RIFF chunk at offset 0 with size 36 ends at 12 - 4
    // + 36 = 44, so 36 is the last place for one.
    if (at + 8 > parentEnd) return false;
    uint32_t found, size;
    if (!ReadHeader(found, size)) return false;
    if (found == id) {
      chunk = {found, size, at + 8, 0};
      return true;
    }
    if (!Seek(PaddedEnd(at + 8, size))) return false;
  }
}

bool RiffReader::Ascend(const RiffChunk& chunk) {
  return Seek(PaddedEnd(chunk.dataOffset, chunk.size));
}

}  // namespace orvane
