/*
 * Decodes the compiled-in template bytes into one table on the first call; later calls return a
 * pointer to that same static table.
 */
#include "voice/command_templates.h"

#include <array>
#include <cstring>

#include "voice/little_endian.h"

namespace orvane {

// From data/templates.bin, by the build.
extern const unsigned char kCommandTemplateBytes[kCommandTemplateCount * kTemplateRecordSize];

CommandTemplate DecodeCommandTemplate(const uint8_t* record) {
  CommandTemplate t;
  t.wordIndex = static_cast<int32_t>(LittleEndian32(record));
  t.frameCount = static_cast<int32_t>(LittleEndian32(record + sizeof(int32_t)));
  // The values follow two 4-byte counts, so they start at byte 8. The frame count is taken over
  // unchecked; FramesOf clamps it before alignment.
  std::memcpy(t.values, record + 2 * sizeof(int32_t), sizeof t.values);
  return t;
}

const CommandTemplate* CommandTemplates() {
  static const std::array<CommandTemplate, kCommandTemplateCount> table = [] {
    std::array<CommandTemplate, kCommandTemplateCount> records;
    for (int i = 0; i < kCommandTemplateCount; ++i)
      records[i] = DecodeCommandTemplate(kCommandTemplateBytes + i * kTemplateRecordSize);
    return records;
  }();
  return table.data();
}

}  // namespace orvane
