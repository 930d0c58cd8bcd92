// The voice template table loader on any file: a sound table with bytes written over it at any
// place and its length changed. What loads has 200 records with words and frame counts in range
// and is exactly the file's bytes; what is refused says so naming the file and leaves the table
// the caller had.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "voice/command_words.h"
#include "voice/template_table.h"

using namespace orvane;
using orvane::fuzz::Require;

namespace {

// The input: how to change the length (1 byte), where to write (4 bytes), what to write.
constexpr size_t kHeader = 5;

std::vector<uint8_t> ChangedTable(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes = EncodeTemplateTable(BuiltInTemplateTable());
  if (size < kHeader) return bytes;
  const uint8_t length = data[0];
  uint32_t at = 0;
  std::memcpy(&at, data + 1, sizeof at);
  at %= static_cast<uint32_t>(bytes.size());
  const size_t patch = std::min(size - kHeader, bytes.size() - at);
  std::memcpy(bytes.data() + at, data + kHeader, patch);
  // Most inputs keep the length, so the records' contents are what is explored.
  if (length >= 0xF0) bytes.resize(bytes.size() - (length - 0xEF));
  else if (length >= 0xE0) bytes.resize(bytes.size() + (length - 0xDF));
  else if (length == 0xDF) bytes.clear();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes = ChangedTable(data, size);
  const fuzz::InputFile file(bytes.data(), bytes.size());
  const TemplateTable before = BuiltInTemplateTable();
  TemplateTable table = before;
  std::string error;
  if (!LoadTemplateTable(file.path(), table, error)) {
    Require(error.rfind(file.path() + ": ", 0) == 0, "a refusal names the file");
    Require(EncodeTemplateTable(table) == EncodeTemplateTable(before), "a refused file leaves the table");
    return 0;
  }
  Require(table.size() == static_cast<size_t>(kCommandTemplateCount), "a whole table");
  for (const CommandTemplate& t : table) {
    Require(t.wordIndex >= 0 && t.wordIndex < kCommandWordCount, "words in range");
    Require(t.frameCount >= 1 && t.frameCount <= kTemplateFrameCap, "frame counts in range");
  }
  Require(EncodeTemplateTable(table) == bytes, "a table loads as its bytes");
  return 0;
}
