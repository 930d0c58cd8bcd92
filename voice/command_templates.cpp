#include "voice/command_templates.h"

#include <array>
#include <cstring>

namespace orvane {

// From data/templates.bin, by the build.
extern const unsigned char kCommandTemplateBytes[kCommandTemplateCount * kTemplateRecordSize];

namespace {

int32_t LittleEndian32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

CommandTemplate DecodeCommandTemplate(const uint8_t* record) {
  CommandTemplate t;
  t.wordIndex = LittleEndian32(record);
  t.frameCount = LittleEndian32(record + 4);
  std::memcpy(t.values, record + 8, sizeof t.values);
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
