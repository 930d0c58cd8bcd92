// The stored reference utterances: four spectrograms of each command word,
// records 4w .. 4w + 3 for word w.
#pragma once

#include <cstdint>

namespace orvane {

constexpr int kCommandTemplateCount = 200;
constexpr int kTemplateFrameCap = 100;
constexpr int kTemplateRecordSize = 808;  // little-endian on disk

struct CommandTemplate {
  int32_t wordIndex;   // into CommandWord
  int32_t frameCount;  // at most 100; the last frame is all zero
  uint8_t values[kTemplateFrameCap * 8];
};
static_assert(sizeof(CommandTemplate) == kTemplateRecordSize);

// The 200 records, compiled in.
const CommandTemplate* CommandTemplates();

// One record from its 808 stored bytes.
CommandTemplate DecodeCommandTemplate(const uint8_t* record);

}  // namespace orvane
