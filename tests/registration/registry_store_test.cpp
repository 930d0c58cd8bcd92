/*
 * Exercises RegistryStore on real files in a temporary data directory: Update lets a callback edit
 * the key tree and writes the result back, and Read returns the tree. Many tests change the store
 * through the SetValue helper and then look at the file's bytes, inode, mode and neighbours, which
 * tells a replaced file from one left alone. Others pass in file operations that record or refuse
 * calls, to check the order of syncs and the handling of errors, and one forks processes that
 * compete for the store.
 */
#include "registration/registry_store.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "registration/registry_text.h"
#include "tests/platform/recording_file_operations.h"
#include "tests/registration/temp_data_home.h"

namespace orvane::registration {
namespace {

using testing::ReadText;
using testing::TempDataHome;
using testing::WriteText;

// Runs one Update that sets the default value of path. The callback returns true even when the
// value is already there, so it is Update that decides whether the file needs rewriting.
HRESULT SetValue(RegistryStore& store, const char* path, const char* value, std::string* message = nullptr) {
  return store.Update(
      [&](RegistryKey& root) {
        root.Create(path).SetValue(RegistryKey::kDefault, value);
        return true;
      },
      message);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Gives 0 when stat fails, so a missing file does not match an expected mode such as 0600.
mode_t Mode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A store replaced by rename takes the inode of the temporary file, while one left alone keeps its
// own, so comparing inodes across an update shows whether the file was replaced.
ino_t Inode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Sorted because directory_iterator gives entries in no fixed order and the tests compare with a
// fixed list.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RegistryStorePath, FollowsXdgDataHomeAndIgnoresARelativeOne) {
  TempDataHome home;
  EXPECT_EQ(DefaultRegistryPath(), home.dir() + "/orvane/registry.txt");
  // Copied into a string at once, since the pointer from getenv may not survive the setenv calls
  // below.
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", "/home/someone", 1);
  ::setenv("XDG_DATA_HOME", "relative/data", 1);
  // A relative XDG_DATA_HOME counts as unset, so this case and the unset one below both fall back
  // to .local/share under HOME.
  EXPECT_EQ(DefaultRegistryPath(), "/home/someone/.local/share/orvane/registry.txt");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultRegistryPath(), "/home/someone/.local/share/orvane/registry.txt");
  ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(RegistryStore, CreatesItsFolderAndWritesTheFormatThroughATemporaryFile) {
  TempDataHome home;
  RegistryStore store(DefaultRegistryPath());
  ASSERT_EQ(SetValue(store, "A\\B", "value"), S_OK);
  // Creating A\B also writes a section for its parent A, which has no value of its own.
  EXPECT_EQ(ReadText(home.StorePath()), "Orvane registry 2\n[A]\n[A\\B]\n@=\"value\"\nend\n");
  // Only the store and its lock remain: the temporary file was renamed over the store.
  EXPECT_EQ(FilesIn(home.dir() + "/orvane"), (std::vector<std::string>{"registry.txt", "registry.txt.lock"}));
  RegistryKey root = store.Read();
  ASSERT_NE(root.Find("a\\b"), nullptr);
  EXPECT_EQ(*root.Find("a\\b")->Value(""), "value");
}

TEST(RegistryStore, AChangeReplacesTheFileAndNoChangeLeavesItAlone) {
  TempDataHome home;
  RegistryStore store(home.StorePath());
  ASSERT_EQ(SetValue(store, "A", "1"), S_OK);
  ino_t first = Inode(home.StorePath());
  ASSERT_EQ(SetValue(store, "A", "1"), S_OK);
  EXPECT_EQ(Inode(home.StorePath()), first);
  ASSERT_EQ(SetValue(store, "A", "2"), S_OK);
  // The new file exists beside the old one until the rename, so the two cannot share an inode
  // number and the comparison is reliable.
  EXPECT_NE(Inode(home.StorePath()), first);
}

TEST(RegistryStore, NothingIsWrittenForAMissingStoreLeftEmptyOrARefusedEdit) {
  TempDataHome home;
  RegistryStore store(home.StorePath());
  // The comma drops the result of Delete, which finds nothing, and returns true: the edit is
  // accepted, but the tree is still empty and no file is made for it.
  EXPECT_EQ(store.Update([](RegistryKey& root) { return root.Delete("Nothing"), true; }), S_OK);
  EXPECT_FALSE(std::filesystem::exists(home.StorePath()));
  // Returning false refuses the edit: Update gives S_FALSE and the key created in the tree does
  // not reach the disk.
  EXPECT_EQ(store.Update([](RegistryKey& root) {
    root.Create("Half done");
    return false;
  }),
            S_FALSE);
  EXPECT_FALSE(std::filesystem::exists(home.StorePath()));
  std::string message = "untouched";
  EXPECT_TRUE(store.Read(&message).empty());
  EXPECT_EQ(message, "untouched");  // a missing store is no error
}

TEST(RegistryStore, ADamagedStoreIsReportedReadAsEmptyAndRebuiltKeepingTheDamagedText) {
  TempDataHome home;
  const std::string damaged = "Orvane registry 2\n[CLSID\\{X}]\n@=\"cut off";
  WriteText(home.StorePath(), damaged);
  RegistryStore store(home.StorePath());

  std::string report;
  EXPECT_TRUE(store.Read(&report).empty());
  EXPECT_TRUE(Contains(report, home.StorePath())) << report;
  EXPECT_TRUE(Contains(report, "damaged")) << report;
  EXPECT_TRUE(Contains(report, "line 3")) << report;

  std::string rebuilt;
  // A damaged store counts as empty, so the rebuilt one holds only this edit and not the CLSID key
  // of the damaged text. The message is filled although the result is S_OK, so success does not
  // imply an empty message.
  ASSERT_EQ(SetValue(store, "Fresh", "key", &rebuilt), S_OK);
  EXPECT_TRUE(Contains(rebuilt, "damaged")) << rebuilt;
  EXPECT_EQ(ReadText(home.StorePath()), "Orvane registry 2\n[Fresh]\n@=\"key\"\nend\n");
  EXPECT_EQ(ReadText(home.StorePath() + ".damaged"), damaged);
}

TEST(RegistryStore, ADamagedStoreIsRebuiltEvenWhenTheEditChangesNothing) {
  TempDataHome home;
  // Three zero bytes and seven letters make the length 10; without it the string would end at the
  // first zero byte.
  WriteText(home.StorePath(), std::string("\0\0\0garbage", 10));
  RegistryStore store(home.StorePath());
  // The edit adds nothing, yet the file is written as a bare header and end line. A missing store
  // left empty gets no file, but a damaged one has to be replaced to become readable again.
  EXPECT_EQ(store.Update([](RegistryKey&) { return true; }), S_OK);
  EXPECT_EQ(ReadText(home.StorePath()), std::string(kRegistryHeader) + "\nend\n");
}

TEST(RegistryStore, AStoreCutShortAtALineEndIsDamagedNotSmaller) {
  TempDataHome home;
  RegistryStore store(home.StorePath());
  ASSERT_EQ(SetValue(store, "A", "1"), S_OK);
  ASSERT_EQ(SetValue(store, "B", "2"), S_OK);
  std::string whole = ReadText(home.StorePath());
  // Cut after the first key's value: every line left is whole, only the end line is missing.
  std::string cut = whole.substr(0, whole.find("[B]"));
  WriteText(home.StorePath(), cut);
  std::string report;
  EXPECT_TRUE(store.Read(&report).empty());
  EXPECT_TRUE(Contains(report, "damaged")) << report;
  ASSERT_EQ(SetValue(store, "C", "3"), S_OK);
  // Taken for a smaller store, the cut text would have been rewritten with A and C, and the loss
  // of B would have gone unnoticed. Instead all of it is kept beside the rebuilt store.
  EXPECT_EQ(ReadText(home.StorePath() + ".damaged"), cut);
}

TEST(RegistryStore, AVersionOneStoreWithoutEndLineIsReadAndRewrittenAsVersionTwo) {
  TempDataHome home;
  // Version 1 has no end line, so its absence is not damage here.
  WriteText(home.StorePath(), "Orvane registry 1\n[A]\n@=\"old\"\n");
  RegistryStore store(home.StorePath());
  std::string message;
  RegistryKey root = store.Read(&message);
  EXPECT_EQ(message, "");
  ASSERT_NE(root.Find("A"), nullptr);
  EXPECT_EQ(*root.Find("A")->Value(""), "old");
  ASSERT_EQ(SetValue(store, "B", "new"), S_OK);
  // An update writes the whole tree back, so the old key moves into the version 2 file together
  // with the new one.
  EXPECT_EQ(ReadText(home.StorePath()), "Orvane registry 2\n[A]\n@=\"old\"\n[B]\n@=\"new\"\nend\n");
  EXPECT_FALSE(std::filesystem::exists(home.StorePath() + ".damaged"));
}

// One way to make an update fail, with the result and the reason text it must give. The block
// member is a plain function pointer, so the lambdas given for it cannot capture anything.
struct UnwritableCase {
  const char* name;
  // Makes the store at path (whose folder exists) one that cannot be written; returns the path
  // the message must name.
  std::string (*block)(const std::string& dir);
  HRESULT result;
  const char* reason;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class RegistryStoreUnwritableTest : public ::testing::TestWithParam<UnwritableCase> {};

// Each of these fails for root too.
TEST_P(RegistryStoreUnwritableTest, FailsNamingTheFileAndTheReasonAndChangesNothing) {
  TempDataHome home;
  std::string path = GetParam().block(home.dir());
  RegistryStore store(path);
  std::string message;
  EXPECT_EQ(SetValue(store, "A", "1", &message), GetParam().result);
  EXPECT_TRUE(Contains(message, path)) << message;
  EXPECT_TRUE(Contains(message, GetParam().reason)) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryStoreUnwritableTest,
    ::testing::Values(
        // A file where the store's folder should be: nothing can be created under it.
        UnwritableCase{"FileForFolder",
                       [](const std::string& dir) {
                         // A path leading through a plain file gives ENOTDIR. No store can exist
                         // there, so reading takes it as missing and the update fails only when it
                         // has to write.
                         WriteText(dir + "/blocked", "not a folder");
                         return dir + "/blocked/orvane/registry.txt";
                       },
                       REGDB_E_WRITEREGDB, "Not a directory"},
        UnwritableCase{"FolderForFile",
                       [](const std::string& dir) {
                         // A directory at the store's own path already fails the reading step,
                         // hence REGDB_E_READREGDB instead of the write error of the case above.
                         std::filesystem::create_directories(dir + "/orvane/registry.txt");
                         return dir + "/orvane/registry.txt";
                       },
                       REGDB_E_READREGDB, "Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegistryStore, AReadOnlyStoreFileIsNotReplacedByAWritableOne) {
  TempDataHome home;
  RegistryStore store(home.StorePath());
  ASSERT_EQ(SetValue(store, "A", "1"), S_OK);
  const std::string before = ReadText(home.StorePath());
  const ino_t inode = Inode(home.StorePath());
  // A rename needs write permission on the folder, not on the file it replaces, so mode 0444 alone
  // would not stop the replacement. The store has to look at the mode itself to refuse.
  ASSERT_EQ(::chmod(home.StorePath().c_str(), 0444), 0);

  // Reading and changing nothing are still fine.
  EXPECT_NE(store.Read().Find("A"), nullptr);
  EXPECT_EQ(SetValue(store, "A", "1"), S_OK);
  std::string message;
  EXPECT_EQ(SetValue(store, "A", "2", &message), REGDB_E_WRITEREGDB);
  EXPECT_TRUE(Contains(message, home.StorePath())) << message;
  EXPECT_TRUE(Contains(message, "read-only")) << message;
  EXPECT_EQ(ReadText(home.StorePath()), before);
  EXPECT_EQ(Inode(home.StorePath()), inode);
  EXPECT_EQ(Mode(home.StorePath()), 0444u);
  EXPECT_EQ(FilesIn(home.dir() + "/orvane"), (std::vector<std::string>{"registry.txt", "registry.txt.lock"}));
}

// The replacement is a new file, so the old mode has to be carried over to it; otherwise it would
// depend on the creation mode and the umask.
TEST(RegistryStore, AReplacedStoreKeepsItsPermissions) {
  TempDataHome home;
  RegistryStore store(home.StorePath());
  ASSERT_EQ(SetValue(store, "A", "1"), S_OK);
  ASSERT_EQ(::chmod(home.StorePath().c_str(), 0600), 0);
  ASSERT_EQ(SetValue(store, "A", "2"), S_OK);
  EXPECT_EQ(Mode(home.StorePath()), 0600u);
}

TEST(RegistryStore, ARebuiltDamagedStoreKeepsItsPermissions) {
  TempDataHome home;
  WriteText(home.StorePath(), "damaged");
  // The same rule for a rebuild: the mode comes from the damaged file, although its text is put
  // aside.
  ASSERT_EQ(::chmod(home.StorePath().c_str(), 0600), 0);
  RegistryStore store(home.StorePath());
  ASSERT_EQ(SetValue(store, "A", "1"), S_OK);
  EXPECT_EQ(Mode(home.StorePath()), 0600u);
}

TEST(RegistryStore, AReadOnlyFolderFailsNamingTheFileAndKeepsTheStore) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  TempDataHome home;
  RegistryStore store(home.StorePath());
  ASSERT_EQ(SetValue(store, "A", "1"), S_OK);
  const std::string before = ReadText(home.StorePath());
  const std::string folder = home.dir() + "/orvane";
  // Mode 0555 forbids creating and renaming files in the folder, so the change fails even though
  // the store file itself is still writable.
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  std::string message;
  EXPECT_EQ(SetValue(store, "A", "2", &message), REGDB_E_WRITEREGDB);
  ::chmod(folder.c_str(), 0755);
  EXPECT_TRUE(Contains(message, home.StorePath())) << message;
  EXPECT_TRUE(Contains(message, std::strerror(EACCES))) << message;
  EXPECT_EQ(ReadText(home.StorePath()), before);
}

// The number of a process that has ended.
pid_t EndedProcess() {
  // The child ends at once and waitpid reaps it, so its number names no process any more; without
  // the wait it would remain as a zombie that still holds the number. _exit keeps the child from
  // running the exit handlers and flushing the buffers it copied from the parent.
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// The rule for whose temporary file is stale is durable_file's (tests/platform); here, that every
// start applies it, whether or not it writes.
TEST(RegistryStore, AnUpdateThatChangesNothingStillRemovesADeadWritersTemporaryFile) {
  TempDataHome home;
  RegistryStore store(home.StorePath());
  ASSERT_EQ(SetValue(store, "A", "1"), S_OK);
  const std::string folder = home.dir() + "/orvane/";
  const std::string dead = folder + "registry.txt.tmp." + std::to_string(EndedProcess());
  // The parent of the test process is still running, so its number stands for a live writer whose
  // file must stay.
  const std::string alive = folder + "registry.txt.tmp." + std::to_string(::getppid());
  WriteText(dead, "left by a killed trovik");
  WriteText(alive, "its writer may be about to lock it");
  const ino_t inode = Inode(home.StorePath());
  ASSERT_EQ(SetValue(store, "A", "1"), S_OK);
  EXPECT_EQ(Inode(home.StorePath()), inode);
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(alive));
}

// What a power cut must not undo: the new store is on the disk before its name replaces the old
// one, and the rename is on the disk before the change counts as done.
TEST(RegistryStore, AChangeSyncsTheNewStoreBeforeTheRenameAndTheFolderAfterIt) {
  TempDataHome home;
  const std::string path = home.StorePath();
  // The temporary file carries the number of the writing process, so the test can name it in
  // advance.
  const std::string temp = path + ".tmp." + std::to_string(::getpid());
  orvane::testing::RecordingFileOperations files;
  RegistryStore store(path, files);
  ASSERT_EQ(SetValue(store, "A", "1"), S_OK);
  // Both are positions in the recorded calls, so a smaller number means an earlier call. The
  // assertion below stops a negative position from being used as an index.
  const int synced = files.Last("sync", temp), renamed = files.First("rename", temp);
  ASSERT_GE(renamed, 0);
  EXPECT_EQ(files.calls[renamed].to, path);
  EXPECT_GT(synced, files.Last("write", temp)) << "the new store is not synced after its last write";
  EXPECT_LT(synced, renamed) << "the new store is renamed before it is synced";
  EXPECT_GT(files.Last("sync", home.dir() + "/orvane"), renamed) << "the folder is not synced after the rename";
  // The lock is a file of its own because the store is replaced by rename: a lock held on the
  // store would stay with the old inode and not keep out a process that opens the new one.
  EXPECT_LT(files.First("lock", path + ".lock"), files.First("open", temp)) << "written without the store's lock";
}

TEST(RegistryStore, OnAReadOnlyFileSystemACurrentStoreNeedsNothingAndAChangeFailsSayingWhy) {
  TempDataHome home;
  const std::string path = home.StorePath();
  RegistryStore writable(path);
  ASSERT_EQ(SetValue(writable, "A", "1"), S_OK);
  // With the lock file gone, an update that began by locking would have to create it and would
  // fail here. That nothing needs changing must be found out without the lock.
  std::filesystem::remove(path + ".lock");
  const std::string before = ReadText(path);
  orvane::testing::RecordingFileOperations files;
  files.refuse = orvane::testing::RecordingFileOperations::ReadOnly;
  RegistryStore store(path, files);

  std::string message = "untouched";
  EXPECT_EQ(SetValue(store, "A", "1", &message), S_OK);
  EXPECT_EQ(message, "untouched");
  EXPECT_FALSE(files.Changed()) << "no lock file, no write for a store that is current";

  EXPECT_EQ(SetValue(store, "A", "2", &message), REGDB_E_WRITEREGDB);
  EXPECT_TRUE(Contains(message, path)) << message;
  EXPECT_TRUE(Contains(message, std::strerror(EROFS))) << message;
  // The errno of the failure is kept as well, so a caller can tell the reason without reading the
  // message.
  EXPECT_EQ(store.lastError(), EROFS);
  EXPECT_EQ(ReadText(path), before);
}

TEST(RegistryStore, AFullDiskFailsNamingTheStoreAndKeepsIt) {
  TempDataHome home;
  const std::string path = home.StorePath();
  orvane::testing::RecordingFileOperations files;
  RegistryStore store(path, files);
  ASSERT_EQ(SetValue(store, "A", "1"), S_OK);
  const std::string before = ReadText(path);
  // Set after the first update, so that there is a store to keep. The hook gives the errno a call
  // is to fail with, or 0 to let it through, so opening the temporary file still works and only
  // writing to it fails.
  files.refuse = [](const orvane::testing::RecordingFileOperations::Call& call) {
    return call.what == "write" ? ENOSPC : 0;
  };
  std::string message;
  EXPECT_EQ(SetValue(store, "A", "2", &message), REGDB_E_WRITEREGDB);
  EXPECT_TRUE(Contains(message, "cannot write the class registry " + path)) << message;
  EXPECT_TRUE(Contains(message, std::strerror(ENOSPC))) << message;
  EXPECT_EQ(store.lastError(), ENOSPC);
  EXPECT_EQ(ReadText(path), before);
  // The unfinished temporary file is gone after the failure.
  EXPECT_EQ(FilesIn(home.dir() + "/orvane"), (std::vector<std::string>{"registry.txt", "registry.txt.lock"}));
}

TEST(RegistryStore, ProcessesChangingTheStoreAtOnceLoseNoChange) {
  TempDataHome home;
  constexpr int kProcesses = 4;
  constexpr int kChanges = 25;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      RegistryStore store(home.StorePath());
      bool ok = true;
      for (int c = 0; c < kChanges; ++c) {
        std::string key = "P" + std::to_string(p) + "\\K" + std::to_string(c);
        // The update stands before "&& ok", so each change is still tried after an earlier one has
        // failed, and one failure is enough to make the exit status 1.
        ok = SetValue(store, key.c_str(), "x") == S_OK && ok;
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  RegistryKey root = RegistryStore(home.StorePath()).Read();
  // Four processes with 25 keys each. An update that read the store before taking the lock would
  // write back a tree without another process's newest key, and one of these counts would fall
  // short.
  ASSERT_EQ(root.subkeys().size(), static_cast<size_t>(kProcesses));
  for (const auto& [name, key] : root.subkeys()) EXPECT_EQ(key.subkeys().size(), static_cast<size_t>(kChanges)) << name;
}

}  // namespace
}  // namespace orvane::registration
