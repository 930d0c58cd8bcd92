#include "registration/registry_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "registration/registry_text.h"
#include "tests/registration/temp_data_home.h"

namespace orvane::registration {
namespace {

using testing::ReadText;
using testing::TempDataHome;
using testing::WriteText;

bool SetValue(RegistryStore& store, const char* path, const char* value) {
  return store.Update([&](RegistryKey& root) {
    root.Create(path).SetValue(RegistryKey::kDefault, value);
    return true;
  });
}

ino_t Inode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RegistryStorePath, FollowsXdgDataHomeAndIgnoresARelativeOne) {
  TempDataHome home;
  EXPECT_EQ(DefaultRegistryPath(), home.dir() + "/orvane/registry.txt");
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", "/home/someone", 1);
  ::setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(DefaultRegistryPath(), "/home/someone/.local/share/orvane/registry.txt");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultRegistryPath(), "/home/someone/.local/share/orvane/registry.txt");
  ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(RegistryStore, CreatesItsFolderAndWritesTheFormatThroughATemporaryFile) {
  TempDataHome home;
  RegistryStore store(DefaultRegistryPath());
  ASSERT_TRUE(SetValue(store, "A\\B", "value"));
  EXPECT_EQ(ReadText(home.StorePath()), "Orvane registry 1\n[A]\n[A\\B]\n@=\"value\"\n");
  // Only the store and its lock remain: the temporary file was renamed over the store.
  EXPECT_EQ(FilesIn(home.dir() + "/orvane"), (std::vector<std::string>{"registry.txt", "registry.txt.lock"}));
  RegistryKey root = store.Read();
  ASSERT_NE(root.Find("a\\b"), nullptr);
  EXPECT_EQ(*root.Find("a\\b")->Value(""), "value");
}

TEST(RegistryStore, AChangeReplacesTheFileAndNoChangeLeavesItAlone) {
  TempDataHome home;
  RegistryStore store(home.StorePath());
  ASSERT_TRUE(SetValue(store, "A", "1"));
  ino_t first = Inode(home.StorePath());
  ASSERT_TRUE(SetValue(store, "A", "1"));
  EXPECT_EQ(Inode(home.StorePath()), first);
  ASSERT_TRUE(SetValue(store, "A", "2"));
  EXPECT_NE(Inode(home.StorePath()), first);
}

TEST(RegistryStore, NothingIsWrittenForAMissingStoreLeftEmptyOrARefusedEdit) {
  TempDataHome home;
  RegistryStore store(home.StorePath());
  EXPECT_TRUE(store.Update([](RegistryKey& root) { return root.Delete("Nothing"), true; }));
  EXPECT_FALSE(std::filesystem::exists(home.StorePath()));
  EXPECT_FALSE(store.Update([](RegistryKey& root) {
    root.Create("Half done");
    return false;
  }));
  EXPECT_FALSE(std::filesystem::exists(home.StorePath()));
  EXPECT_TRUE(store.Read().empty());
}

TEST(RegistryStore, ADamagedStoreIsReportedReadAsEmptyAndRebuiltKeepingTheDamagedText) {
  TempDataHome home;
  const std::string damaged = "Orvane registry 1\n[CLSID\\{X}]\n@=\"cut off";
  WriteText(home.StorePath(), damaged);
  RegistryStore store(home.StorePath());

  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(store.Read().empty());
  std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find(home.StorePath()), std::string::npos) << report;
  EXPECT_NE(report.find("damaged"), std::string::npos) << report;
  EXPECT_NE(report.find("line 3"), std::string::npos) << report;

  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(SetValue(store, "Fresh", "key"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadText(home.StorePath()), "Orvane registry 1\n[Fresh]\n@=\"key\"\n");
  EXPECT_EQ(ReadText(home.StorePath() + ".damaged"), damaged);
}

TEST(RegistryStore, ADamagedStoreIsRebuiltEvenWhenTheEditChangesNothing) {
  TempDataHome home;
  WriteText(home.StorePath(), std::string("\0\0\0garbage", 10));
  RegistryStore store(home.StorePath());
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(store.Update([](RegistryKey&) { return true; }));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadText(home.StorePath()), std::string(kRegistryHeader) + "\n");
}

TEST(RegistryStore, AStoreThatCannotBeWrittenFailsTheUpdate) {
  TempDataHome home;
  // A file where the store's folder should be: nothing can be created under it.
  WriteText(home.dir() + "/blocked", "not a folder");
  RegistryStore store(home.dir() + "/blocked/orvane/registry.txt");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(SetValue(store, "A", "1"));
  EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
  EXPECT_TRUE(store.Read().empty());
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
        ok = SetValue(store, key.c_str(), "x") && ok;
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
  ASSERT_EQ(root.subkeys().size(), static_cast<size_t>(kProcesses));
  for (const auto& [name, key] : root.subkeys()) EXPECT_EQ(key.subkeys().size(), static_cast<size_t>(kChanges)) << name;
}

}  // namespace
}  // namespace orvane::registration
