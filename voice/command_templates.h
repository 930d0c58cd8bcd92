// The stored reference utterances: four spectrograms of each command word,
// records 4w .. 4w + 3 for word w (kTemplatesPerWord each).
#pragma once

#include <cstdint>

#include "voice/command_words.h"
#include "voice/feature_sequence.h"

namespace orvane {

constexpr int kTemplatesPerWord = 4;
constexpr int kCommandTemplateCount = kCommandWordCount * kTemplatesPerWord;
constexpr int kTemplateFrameCap = 100;

struct CommandTemplate {
  int32_t wordIndex;   // into CommandWord
  int32_t frameCount;  // at most kTemplateFrameCap; the last frame is all zero
  uint8_t values[kTemplateFrameCap * kBandsPerFrame];
};
// On disk: the two counts and the values, little-endian, without padding.
constexpr int kTemplateRecordSize = 2 * sizeof(int32_t) + kTemplateFrameCap * kBandsPerFrame;
static_assert(sizeof(CommandTemplate) == kTemplateRecordSize);

// The kCommandTemplateCount records, compiled in.
const CommandTemplate* CommandTemplates();

// One record from its kTemplateRecordSize stored bytes.
CommandTemplate DecodeCommandTemplate(const uint8_t* record);

}  // namespace orvane
