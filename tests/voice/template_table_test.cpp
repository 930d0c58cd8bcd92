// Template tables read from files: the built-in layout byte for byte, and the files refused.
#include "voice/template_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/voice/wave_fixtures.h"

namespace orvane {
namespace {

using testing::ScratchDir;
using testing::U32;

std::string Record(int32_t wordIndex, int32_t frameCount, uint8_t fill) {
  return U32(static_cast<uint32_t>(wordIndex)) + U32(static_cast<uint32_t>(frameCount)) +
         std::string(kTemplateRecordSize - 8, static_cast<char>(fill));
}

// The built-in table as its file would hold it.
std::string BuiltInTableBytes() {
  std::string bytes;
  for (int i = 0; i < kCommandTemplateCount; ++i) {
    const CommandTemplate& t = CommandTemplates()[i];
    bytes += U32(static_cast<uint32_t>(t.wordIndex)) + U32(static_cast<uint32_t>(t.frameCount)) +
             std::string(reinterpret_cast<const char*>(t.values), sizeof t.values);
  }
  return bytes;
}

TEST(TemplateTable, ReadsTheBuiltInLayoutRecordForRecord) {
  ScratchDir dir;
  std::string bytes = BuiltInTableBytes();
  // One record of our own, so that the table read is not the built-in one by accident.
  bytes.replace(7 * kTemplateRecordSize, kTemplateRecordSize, Record(49, 100, 0xA5));
  std::vector<CommandTemplate> records;
  std::string error;
  ASSERT_TRUE(LoadTemplateTable(dir.Write("table.bin", bytes), records, error)) << error;
  ASSERT_EQ(records.size(), static_cast<size_t>(kCommandTemplateCount));
  for (int i = 0; i < kCommandTemplateCount; ++i) {
    if (i == 7) continue;
    EXPECT_EQ(records[i].wordIndex, CommandTemplates()[i].wordIndex) << i;
    EXPECT_EQ(records[i].frameCount, CommandTemplates()[i].frameCount) << i;
    EXPECT_EQ(std::memcmp(records[i].values, CommandTemplates()[i].values, sizeof records[i].values), 0) << i;
  }
  EXPECT_EQ(records[7].wordIndex, 49);
  EXPECT_EQ(records[7].frameCount, 100);
  EXPECT_EQ(records[7].values[0], 0xA5);
  EXPECT_EQ(records[7].values[sizeof records[7].values - 1], 0xA5);
}

struct BadTable {
  const char* name;
  int record;        // the record replaced, or -1
  std::string with;  // its replacement, or (record -1) the whole file
  std::string message;  // after "<path>: "
};

class TemplateTableRefuses : public ::testing::TestWithParam<BadTable> {};

TEST_P(TemplateTableRefuses, NamingTheFileAndWhy) {
  const BadTable& c = GetParam();
  ScratchDir dir;
  std::string bytes = BuiltInTableBytes();
  if (c.record < 0) {
    bytes = c.with;
  } else {
    bytes.replace(static_cast<size_t>(c.record) * kTemplateRecordSize, kTemplateRecordSize, c.with);
  }
  const std::string path = dir.Write("table.bin", bytes);
  std::vector<CommandTemplate> records(3);
  std::string error;
  EXPECT_FALSE(LoadTemplateTable(path, records, error));
  EXPECT_EQ(error, path + ": " + c.message);
  EXPECT_TRUE(records.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateTableRefuses,
    ::testing::Values(
        BadTable{"Empty", -1, "", "a template table holds 161600 bytes (200 records of 808), this file 0"},
        BadTable{"OneRecordShort", -1, std::string(161600 - 808, '\1'),
                 "a template table holds 161600 bytes (200 records of 808), this file 160792"},
        BadTable{"OneByteLong", -1, std::string(161601, '\1'),
                 "a template table holds 161600 bytes (200 records of 808), this file more"},
        BadTable{"WordIndexFifty", 12, Record(50, 10, 0), "record 12: word index 50 is outside 0-49"},
        BadTable{"WordIndexNegative", 0, Record(-1, 10, 0), "record 0: word index -1 is outside 0-49"},
        BadTable{"NoFrames", 199, Record(3, 0, 0), "record 199: frame count 0 is outside 1-100"},
        BadTable{"TooManyFrames", 5, Record(3, 101, 0), "record 5: frame count 101 is outside 1-100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateTable, MissingFileNamed) {
  std::vector<CommandTemplate> records;
  std::string error;
  EXPECT_FALSE(LoadTemplateTable("/nonexistent/table.bin", records, error));
  EXPECT_EQ(error, "/nonexistent/table.bin: cannot read the template table");
}

}  // namespace
}  // namespace orvane
