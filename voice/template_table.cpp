#include "voice/template_table.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "voice/command_words.h"

namespace orvane {
namespace {

constexpr size_t kTableBytes = static_cast<size_t>(kCommandTemplateCount) * kTemplateRecordSize;

}  // namespace

bool LoadTemplateTable(const std::string& path, std::vector<CommandTemplate>& records, std::string& error) {
  records.clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot read the template table";
    return false;
  }
  // One byte more than a table holds is enough to tell a longer file.
  std::vector<uint8_t> bytes(kTableBytes + 1);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (file.bad()) {
    error = path + ": cannot read the template table";
    return false;
  }
  const size_t size = static_cast<size_t>(file.gcount());
  if (size != kTableBytes) {
    error = path + ": a template table holds " + std::to_string(kTableBytes) + " bytes (" +
            std::to_string(kCommandTemplateCount) + " records of " + std::to_string(kTemplateRecordSize) +
            "), this file " + (size > kTableBytes ? "more" : std::to_string(size));
    return false;
  }
  std::vector<CommandTemplate> table;
  table.reserve(kCommandTemplateCount);
  for (int i = 0; i < kCommandTemplateCount; ++i) {
    table.push_back(DecodeCommandTemplate(bytes.data() + static_cast<size_t>(i) * kTemplateRecordSize));
    const CommandTemplate& record = table.back();
    const std::string where = path + ": record " + std::to_string(i) + ": ";
    if (record.wordIndex < 0 || record.wordIndex >= kCommandWordCount) {
      error = where + "word index " + std::to_string(record.wordIndex) + " is outside 0-" +
              std::to_string(kCommandWordCount - 1);
      return false;
    }
    if (record.frameCount < 1 || record.frameCount > kTemplateFrameCap) {
      error = where + "frame count " + std::to_string(record.frameCount) + " is outside 1-" +
              std::to_string(kTemplateFrameCap);
      return false;
    }
  }
  records = std::move(table);
  return true;
}

}  // namespace orvane
