/*
 * Turns a command template table into file bytes and back. Loading reads a bounded number of bytes
 * and passes them to DecodeTemplateTable, which checks every record before the caller's table
 * changes. Writing checks the record count, encodes the table and replaces the file in one step.
 * Failures are reported as false with a message that begins with the file's name.
 */
#include "voice/template_table.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/durable_file.h"
#include "platform/regular_file.h"
#include "voice/little_endian.h"

namespace orvane {

namespace {

constexpr size_t kTableBytes = static_cast<size_t>(kCommandTemplateCount) * kTemplateRecordSize;

// Shifting gives the same bytes on any host: 258 goes out as 2, 1, 0, 0.
void PutLittleEndian32(uint32_t value, std::vector<uint8_t>& out) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

bool DecodeTemplateTable(const std::vector<uint8_t>& bytes, const std::string& name, TemplateTable& table,
                         std::string& error) {
  // The exact size is settled first, so the loop below can take each record at i *
  // kTemplateRecordSize without running past the end.
  if (bytes.size() != kTableBytes) {
    error = name + ": a template table holds " + std::to_string(kTableBytes) + " bytes (" +
            std::to_string(kCommandTemplateCount) + " records of " + std::to_string(kTemplateRecordSize) +
            "), this one " + std::to_string(bytes.size());
    return false;
  }
  // Decoded aside and moved into `table` only after the last record has passed, so a bad record
  // leaves the caller's table as it was.
  TemplateTable decoded(kCommandTemplateCount);
  for (int i = 0; i < kCommandTemplateCount; ++i) {
    decoded[i] = DecodeCommandTemplate(bytes.data() + static_cast<size_t>(i) * kTemplateRecordSize);
    const CommandTemplate& t = decoded[i];
    // RecognizeCommand clamps word indexes to the list, so a bad one let through would quietly
    // name the first or last word.
    if (t.wordIndex < 0 || t.wordIndex >= kCommandWordCount) {
      error = name + ": record " + std::to_string(i) + " names word " + std::to_string(t.wordIndex) +
              ", outside 0.." + std::to_string(kCommandWordCount - 1);
      return false;
    }
    if (t.frameCount < 1 || t.frameCount > kTemplateFrameCap) {
      error = name + ": record " + std::to_string(i) + " has " + std::to_string(t.frameCount) +
              " frames, outside 1.." + std::to_string(kTemplateFrameCap);
      return false;
    }
  }
  table = std::move(decoded);
  return true;
}

bool LoadTemplateTable(const std::string& path, TemplateTable& table, std::string& error) {
  // One byte past a whole table is enough to tell a file that is too long.
  std::string read;
  if (!ReadRegularFile(path, kTableBytes + 1, read, error)) return false;
  // The read stopped at the limit, so the file's real size is unknown and the message gives only
  // the limit. A file that is too short is left to DecodeTemplateTable, which can report its size.
  if (read.size() > kTableBytes) {
    error = path + ": longer than a template table (" + std::to_string(kTableBytes) + " bytes)";
    return false;
  }
  return DecodeTemplateTable(std::vector<uint8_t>(read.begin(), read.end()), path, table, error);
}

std::vector<uint8_t> EncodeTemplateTable(const TemplateTable& table) {
  std::vector<uint8_t> bytes;
  bytes.reserve(table.size() * kTemplateRecordSize);
  // Word index, frame count, then band values: this order is the file format, and changing it
  // would make tables already saved unreadable.
  for (const CommandTemplate& t : table) {
    PutLittleEndian32(static_cast<uint32_t>(t.wordIndex), bytes);
    PutLittleEndian32(static_cast<uint32_t>(t.frameCount), bytes);
    bytes.insert(bytes.end(), std::begin(t.values), std::end(t.values));
  }
  return bytes;
}

bool WriteTemplateTable(const std::string& path, const TemplateTable& table, std::string& error,
                        FileOperations& files) {
  // Refused before any file is touched: a table of another length would replace a good file with
  // one that LoadTemplateTable rejects.
  if (table.size() != static_cast<size_t>(kCommandTemplateCount)) {
    error = path + ": not written, the table holds " + std::to_string(table.size()) + " records instead of " +
            std::to_string(kCommandTemplateCount);
    return false;
  }
  const std::vector<uint8_t> bytes = EncodeTemplateTable(table);
  // Written beside the file, synced and renamed over it, so a reader never meets half a table,
  // not even after a power cut.
  const int failure = WriteFileDurably(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), files);
  if (failure != 0) {
    error = path + ": cannot be written: " + std::strerror(failure);
    return false;
  }
  return true;
}

TemplateTable BuiltInTemplateTable() {
  const CommandTemplate* records = CommandTemplates();
  // Copies the records, so the caller can change its table without affecting the built-in one.
  return TemplateTable(records, records + kCommandTemplateCount);
}

}  // namespace orvane
