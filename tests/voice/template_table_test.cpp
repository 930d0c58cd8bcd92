/*
 * Checks that a template table survives the trip to a file and back, and that a bad file or a
 * failed write does no harm. The byte layout is pinned against the stored built-in table and one
 * record worked out by hand. Damaged copies of the built-in table must be refused with a message
 * naming the file and the fault. The last tests pass in recording file operations, to see the
 * order of writes, syncs and renames and to make a write fail. Each test that writes files works
 * in its own scratch folder.
 */
#include "voice/template_table.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/recording_file_operations.h"
#include "tests/support/fifo.h"
#include "tests/voice/wave_fixtures.h"

namespace orvane {
namespace {

using testing::ScratchDir;

std::vector<uint8_t> FileBytes(const std::string& path) {
  // Stream buffer iterators take every byte as it is, white space included. A file that cannot be
  // opened gives an empty vector, not an error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string AsString(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

void PutLittleEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  // Lowest byte first, so 50 becomes 50, 0, 0, 0. The caller must leave four bytes from `at` on.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(TemplateTable, WritesTheBuiltInTableByteForByte) {
  const std::vector<uint8_t> stored = FileBytes(ORVANE_SOURCE_DIR "/voice/data/templates.bin");
  // Checked first, so that a missing or cut file shows up as a wrong size instead of a long byte
  // difference.
  ASSERT_EQ(stored.size(), static_cast<size_t>(kCommandTemplateCount) * kTemplateRecordSize);
  EXPECT_EQ(EncodeTemplateTable(BuiltInTemplateTable()), stored);

  ScratchDir dir;
  std::string path = dir.path() + "/table.bin", error;
  ASSERT_TRUE(WriteTemplateTable(path, BuiltInTemplateTable(), error)) << error;
  EXPECT_EQ(FileBytes(path), stored);
}

TEST(TemplateTable, LoadsWhatItWrote) {
  // A table unlike the built-in one: every field at a known, distinct value.
  TemplateTable table(kCommandTemplateCount);
  for (int i = 0; i < kCommandTemplateCount; ++i) {
    table[i].wordIndex = i / kTemplatesPerWord;
    table[i].frameCount = 1 + i % kTemplateFrameCap;
    // Values wrap at 256. Record 5 starts at 5 * 7 = 35, which the byte check below relies on.
    for (size_t v = 0; v < std::size(table[i].values); ++v) table[i].values[v] = static_cast<uint8_t>(i * 7 + v);
  }
  ScratchDir dir;
  std::string path = dir.path() + "/table.bin", error;
  ASSERT_TRUE(WriteTemplateTable(path, table, error)) << error;
  // Record 5: word 1, 6 frames, little-endian.
  const std::vector<uint8_t> bytes = FileBytes(path);
  const size_t record5 = 5 * static_cast<size_t>(kTemplateRecordSize);
  // Four bytes of word index (5 / 4 = 1), four of frame count (1 + 5 = 6), then the first value,
  // 35. Writing and loading could share a wrong byte order and still agree with each other; these
  // literal bytes would not.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + record5, bytes.begin() + record5 + 9),
            (std::vector<uint8_t>{1, 0, 0, 0, 6, 0, 0, 0, 35}));

  TemplateTable loaded;
  ASSERT_TRUE(LoadTemplateTable(path, loaded, error)) << error;
  EXPECT_EQ(EncodeTemplateTable(loaded), EncodeTemplateTable(table));
}

// `name` becomes part of the test's name, so it may hold only letters and digits. `says` is a
// piece of the expected message, not the whole.
struct Damage {
  const char* name;
  void (*apply)(std::vector<uint8_t>& bytes);
  const char* says;
};

// A record's word index sits at its offset 0 and its frame count at offset 4. The bad values lie
// just outside the accepted ranges: words -1 and 50, frame counts 0 and 101. 0xFFFFFFFF reads back
// as -1 because the field is signed. Record 199 is the last one, so a check that stops early would
// miss it.
const Damage kDamages[] = {
    {"Empty", [](std::vector<uint8_t>& b) { b.clear(); }, "bytes"},
    {"OneByteShort", [](std::vector<uint8_t>& b) { b.pop_back(); }, "bytes"},
    {"OneRecordLong", [](std::vector<uint8_t>& b) { b.resize(b.size() + kTemplateRecordSize); }, "longer"},
    {"WordNegative", [](std::vector<uint8_t>& b) { PutLittleEndian32(b, 3 * kTemplateRecordSize, 0xFFFFFFFF); },
     "record 3 names word -1"},
    {"WordFifty", [](std::vector<uint8_t>& b) { PutLittleEndian32(b, 199 * kTemplateRecordSize, 50); },
     "record 199 names word 50"},
    {"NoFrames", [](std::vector<uint8_t>& b) { PutLittleEndian32(b, 4, 0); }, "record 0 has 0 frames"},
    {"TooManyFrames", [](std::vector<uint8_t>& b) { PutLittleEndian32(b, 10 * kTemplateRecordSize + 4, 101); },
     "record 10 has 101 frames"},
};

class DamagedTemplateTable : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedTemplateTable, IsRefusedNamingTheFile) {
  std::vector<uint8_t> bytes = EncodeTemplateTable(BuiltInTemplateTable());
  GetParam().apply(bytes);
  ScratchDir dir;
  const std::string path = dir.Write("damaged.bin", AsString(bytes));
  // Filled beforehand, so that the last check can tell a table left alone from one emptied or half
  // loaded.
  TemplateTable table = BuiltInTemplateTable();
  std::string error;
  EXPECT_FALSE(LoadTemplateTable(path, table, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
  EXPECT_EQ(EncodeTemplateTable(table), EncodeTemplateTable(BuiltInTemplateTable())) << "left unchanged";
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedTemplateTable, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO would hold the reader (the device's window froze on one); a folder reads as nothing.
TEST(TemplateTable, AnythingButARegularFileIsRefusedWithoutWaiting) {
  ScratchDir dir;
  const std::string fifo = testing::MakeFifo(dir.path() + "/table.bin");
  TemplateTable table;
  std::string error;
  EXPECT_FALSE(testing::WithoutWaitingOn(fifo, [&] { return LoadTemplateTable(fifo, table, error); }));
  EXPECT_EQ(error, fifo + ": not a regular file (a FIFO)");
  EXPECT_FALSE(LoadTemplateTable(dir.path(), table, error));
  // The whole text is compared, so the message from the FIFO must have been replaced, not added
  // to.
  EXPECT_EQ(error, dir.path() + ": Is a directory");
}

TEST(TemplateTable, MissingFileAndUnwritableTableSayWhichAndWhy) {
  ScratchDir dir;
  TemplateTable table;
  std::string error;
  EXPECT_FALSE(LoadTemplateTable(dir.path() + "/none.bin", table, error));
  EXPECT_EQ(error, dir.path() + "/none.bin: No such file or directory");

  // Three records are not a full table, and the refusal must come before any file is created.
  EXPECT_FALSE(WriteTemplateTable(dir.path() + "/short.bin", TemplateTable(3), error));
  EXPECT_NE(error.find("short.bin"), std::string::npos);
  EXPECT_FALSE(std::ifstream(dir.path() + "/short.bin").good()) << "nothing written";
  EXPECT_FALSE(WriteTemplateTable(dir.path() + "/no/such/dir.bin", BuiltInTemplateTable(), error));
  EXPECT_NE(error.find("dir.bin"), std::string::npos);
  EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
}

// What a power cut must not undo: the table's bytes reach the disk before its name does, and
// the name before the table counts as written.
TEST(TemplateTable, IsSyncedBeforeItReplacesTheOldOneAndTheFolderAfter) {
  ScratchDir dir;
  const std::string path = dir.path() + "/table.bin";
  // The name WriteTemplateTable gives its temporary file, process id included; the lookups below
  // find nothing if the two drift apart.
  const std::string temp = path + ".tmp." + std::to_string(::getpid());
  testing::RecordingFileOperations files;
  std::string error;
  ASSERT_TRUE(WriteTemplateTable(path, BuiltInTemplateTable(), error, files)) << error;
  const int synced = files.Last("sync", temp), renamed = files.First("rename", temp);
  // `renamed` indexes the recorded calls on the next line, so the test has to stop here if there
  // was no rename.
  ASSERT_GE(renamed, 0);
  EXPECT_EQ(files.calls[renamed].to, path);
  EXPECT_GT(synced, files.Last("write", temp)) << "the table is not synced after its last write";
  EXPECT_LT(synced, renamed) << "the table is renamed before it is synced";
  EXPECT_GT(files.Last("sync", dir.path()), renamed) << "the folder is not synced after the rename";
}

TEST(TemplateTable, AFullDiskKeepsTheOldTableAndSaysWhy) {
  ScratchDir dir;
  const std::string path = dir.path() + "/table.bin";
  std::string error;
  ASSERT_TRUE(WriteTemplateTable(path, BuiltInTemplateTable(), error)) << error;
  const std::vector<uint8_t> before = FileBytes(path);
  testing::RecordingFileOperations files;
  // The hook returns the errno a call should fail with, or 0 to let it through. Only writes fail
  // here.
  files.refuse = [](const testing::RecordingFileOperations::Call& call) { return call.what == "write" ? ENOSPC : 0; };
  TemplateTable other = BuiltInTemplateTable();
  // Reversed, the table differs from the one on disk, so a replaced file would show in the byte
  // comparison below.
  std::reverse(other.begin(), other.end());
  EXPECT_FALSE(WriteTemplateTable(path, other, error, files));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
  EXPECT_EQ(FileBytes(path), before);
  // Only table.bin may remain, so the failed write has to remove its temporary file as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1)
      << "a temporary file is left";
}

}  // namespace
}  // namespace orvane
