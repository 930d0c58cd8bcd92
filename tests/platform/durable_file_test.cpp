/*
 * Checks that WriteFileDurably replaces a file whole or leaves the old one alone, and that
 * temporaries left by dead writers are cleared. Each test works in its own new folder and lists it
 * afterwards, so a leftover temporary shows up as an extra name. RecordingFileOperations stands
 * between the function and the system: it logs the calls so their order can be compared, and can
 * make a chosen call fail. The tests for stale temporaries use real processes, file times and
 * locks instead.
 */
#include "platform/durable_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/platform/recording_file_operations.h"

namespace orvane {
namespace {

using testing::RecordingFileOperations;

class DurableFile : public ::testing::Test {
 protected:
  DurableFile() {
    // mkdtemp replaces the X's inside this string, so it needs a writable buffer of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-durable-XXXXXX").string();
    m_folder = ::mkdtemp(pattern.data());
  }
  ~DurableFile() override { std::filesystem::remove_all(m_folder); }

  std::string Path(const std::string& name) const { return m_folder + "/" + name; }
  const std::string& folder() const { return m_folder; }

  // A file that cannot be opened reads as empty text.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The stream is a temporary destroyed at the end of the statement, so the bytes are in the file
  // before the next call.
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static mode_t Mode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) names.push_back(entry.path().filename());
    // Directory order is unspecified; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string m_folder;
};

// What a power cut must not undo: the bytes reach the disk before the name does, and the name
// before the write counts as done.
TEST_F(DurableFile, SyncsTheTemporaryFileBeforeTheRenameAndTheFolderAfterIt) {
  const std::string path = Path("table.bin");
  const std::string temp = TemporaryPathFor(path);
  RecordingFileOperations files;
  ASSERT_EQ(WriteFileDurably(path, "new bytes", files), 0);
  EXPECT_EQ(Read(path), "new bytes");

  // These are positions in the log of calls. The last write and last sync are taken, because a
  // sync followed by another write would leave bytes unprotected.
  const int locked = files.First("lock", temp), written = files.Last("write", temp);
  const int synced = files.Last("sync", temp), renamed = files.First("rename", temp);
  const int folderSynced = files.Last("sync", folder());
  ASSERT_GE(written, 0);
  // The position is used as an index just below, so a missing rename has to stop the test here.
  ASSERT_GE(renamed, 0);
  EXPECT_EQ(files.calls[renamed].to, path);
  EXPECT_LT(locked, written) << "the temporary file is written unlocked";
  EXPECT_GT(synced, written) << "the temporary file is not synced after its last write";
  EXPECT_LT(synced, renamed) << "the temporary file is renamed before it is synced";
  EXPECT_GT(folderSynced, renamed) << "the folder is not synced after the rename";
  EXPECT_EQ(Files(), std::vector<std::string>{"table.bin"});
}

struct FaultCase {
  const char* name;
  const char* call;  // the call that fails
  int error;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class DurableFileFault : public DurableFile, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DurableFileFault, LeavesTheOldFileAndNoTemporaryAndSaysWhy) {
  const std::string path = Path("store.txt");
  // An old file has to exist: it shows that a failure leaves the contents alone, and it gives the
  // write a mode to keep.
  Write(path, "old bytes");
  RecordingFileOperations files;
  files.refuse = [&](const RecordingFileOperations::Call& call) {
    // A non-zero result makes the call fail with that error. The folder is left out because its
    // sync follows the rename, when the new bytes are already in place and the old ones could not
    // be expected.
    return call.what == GetParam().call && call.path != folder() ? GetParam().error : 0;
  };
  EXPECT_EQ(WriteFileDurably(path, "new bytes", files), GetParam().error);
  EXPECT_EQ(Read(path), "old bytes");
  EXPECT_EQ(Files(), std::vector<std::string>{"store.txt"});
}

INSTANTIATE_TEST_SUITE_P(Faults, DurableFileFault,
                         ::testing::Values(FaultCase{"ReadOnlyFolder", "open", EROFS},
                                           FaultCase{"FullDisk", "write", ENOSPC},
                                           FaultCase{"DiskError", "sync", EIO},
                                           FaultCase{"KeepingTheModeFails", "mode", EPERM},
                                           FaultCase{"RenameRefused", "rename", EXDEV}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DurableFile, ANewFileIsMadeReadableAndAReplacedOneKeepsItsMode) {
  // The mask is fixed so that the result does not depend on the shell: 0666 without 022 is 0644.
  // The old mask is put back at the end, as it applies to the whole process.
  const mode_t umask = ::umask(022);
  const std::string path = Path("file");
  ASSERT_EQ(WriteFileDurably(path, "1"), 0);
  EXPECT_EQ(Mode(path), 0644u);
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_EQ(WriteFileDurably(path, "2"), 0);
  EXPECT_EQ(Mode(path), 0600u);
  EXPECT_EQ(Read(path), "2");
  ::umask(umask);
}

// The number of a process that has ended.
pid_t EndedProcess() {
  // The child leaves by _exit, so it runs none of the test program's exit handlers. The parent
  // waits for it, since an ended child not yet waited for still occupies its number and would look
  // alive.
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// Moves the modification time into the past, so a test need not wait for a file to grow old.
void Age(const std::string& path, std::chrono::seconds age) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

struct TemporaryCase {
  const char* name;
  enum class Writer { kEnded, kAlive, kNotANumber } writer;
  bool old;
  bool locked;  // by a live writer (here, this test)
  bool removed;
};

void PrintTo(const TemporaryCase& c, std::ostream* os) { *os << c.name; }

class StaleTemporaries : public DurableFile, public ::testing::WithParamInterface<TemporaryCase> {};

TEST_P(StaleTemporaries, GoWhenTheirWriterIsDead) {
  const TemporaryCase& c = GetParam();
  const std::string path = Path("registry.txt");
  Write(path, "the file itself");
  std::string suffix;
  switch (c.writer) {
    case TemporaryCase::Writer::kEnded: suffix = std::to_string(EndedProcess()); break;
    // The parent process is alive during the test and its number differs from this process's own.
    case TemporaryCase::Writer::kAlive: suffix = std::to_string(::getppid()); break;
    case TemporaryCase::Writer::kNotANumber: suffix = "notes"; break;
  }
  const std::string temp = path + ".tmp." + suffix;
  Write(temp, "half written");
  // The same suffix on another file's temporary: clearing is limited to the path asked for, so
  // this one must survive in every case.
  Write(Path("other.txt.tmp." + suffix), "another file's");
  if (c.old) Age(temp, std::chrono::minutes(2));
  // Opened in all cases but locked only in some. A flock lock belongs to the open file, not to the
  // process, so it also holds against a second open made by this same process.
  const int held = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  if (c.locked) {
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
  }

  // The descriptor is still open here; closing it earlier would release the lock.
  RemoveStaleTemporaries(path);
  ::close(held);
  EXPECT_EQ(std::filesystem::exists(temp), !c.removed);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::exists(Path("other.txt.tmp." + suffix)));
}

using W = TemporaryCase::Writer;
// A lock outweighs both an ended writer and old age. Without one, an ended writer's file goes at
// once, while a living writer's goes only when old. A suffix that is not a number is left alone at
// any age.
INSTANTIATE_TEST_SUITE_P(
    Writers, StaleTemporaries,
    ::testing::Values(TemporaryCase{"WriterEnded", W::kEnded, false, false, true},
                      // Its writer may be between making it and locking it.
                      TemporaryCase{"WriterAliveFresh", W::kAlive, false, false, false},
                      // Its number was taken by a new process since.
                      TemporaryCase{"WriterAliveOld", W::kAlive, true, false, true},
                      // A writer in another process namespace, whose number means nothing here.
                      TemporaryCase{"LockedWriterEnded", W::kEnded, true, true, false},
                      TemporaryCase{"NotAWritersName", W::kNotANumber, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DurableFile, AWriteClearsDeadWritersTemporariesAndReplacesItsOwn) {
  const std::string path = Path("table.bin");
  // Two leftovers, one under a dead process's number and one under the very name this write will
  // use. Neither may block the write or remain after it.
  Write(path + ".tmp." + std::to_string(EndedProcess()), "left by a killed writer");
  Write(TemporaryPathFor(path), "left by an earlier process with this number");
  ASSERT_EQ(WriteFileDurably(path, "whole"), 0);
  EXPECT_EQ(Files(), std::vector<std::string>{"table.bin"});
  EXPECT_EQ(Read(path), "whole");
}

}  // namespace
}  // namespace orvane
