// Small RIFF WAVE files written by the tests themselves, chunk by chunk, so
// each case can put chunks in any order, size or format.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace orvane::testing {

inline std::string U16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
inline std::string U32(uint32_t v) { return U16(static_cast<uint16_t>(v & 0xFFFF)) + U16(static_cast<uint16_t>(v >> 16)); }

// A chunk with its header; an odd body gets its pad byte.
inline std::string Chunk(const std::string& id, const std::string& body) {
  std::string out = id + U32(static_cast<uint32_t>(body.size())) + body;
  if (body.size() % 2) out += '\0';
  return out;
}

// A chunk whose size field says `claimed` whatever the body holds.
inline std::string ChunkClaiming(const std::string& id, uint32_t claimed, const std::string& body) {
  return id + U32(claimed) + body;
}

inline std::string Riff(const std::string& form, const std::string& chunks) {
  return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + form + chunks;
}

inline std::string FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  return U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}

inline std::string Samples16(const std::vector<int16_t>& samples) {
  std::string out;
  for (int16_t s : samples) out += U16(static_cast<uint16_t>(s));
  return out;
}

inline std::string Wave16(uint32_t rate, const std::vector<int16_t>& samples, uint16_t channels = 1) {
  return Riff("WAVE", Chunk("fmt ", FormatBody(1, channels, rate, 16)) + Chunk("data", Samples16(samples)));
}

// Samples of `channels` channels, each value of `mono` given to every channel.
inline std::vector<int16_t> EveryChannel(const std::vector<int16_t>& mono, uint16_t channels) {
  std::vector<int16_t> out;
  for (int16_t s : mono) out.insert(out.end(), channels, s);
  return out;
}

// A tone of `count` samples between `silence` samples of silence on each side.
inline std::vector<int16_t> ToneBurst(uint32_t rate, double hz, uint32_t silence, uint32_t count,
                                      double amplitude = 12000.0) {
  std::vector<int16_t> s(silence, 0);
  for (uint32_t i = 0; i < count; ++i)
    s.push_back(static_cast<int16_t>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
  s.insert(s.end(), silence, 0);
  return s;
}

// A scratch folder removed with the fixture.
using ScratchDir = ScratchFolder;

}  // namespace orvane::testing
