/*
 * Checks the text WhyNotReadableFile gives for a path: empty for a file that can be read,
 * otherwise the system's error message or "not a regular file". The fixture makes a fresh
 * temporary folder for each test and its destructor removes the folder with its contents. The
 * tests build their files, link and pipe in there and compare the whole text.
 */
#include "platform/readable_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace orvane {
namespace {

class ReadableFile : public ::testing::Test {
 protected:
  ReadableFile() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/orvane_readable_XXXXXX";
    m_folder = ::mkdtemp(pattern);
  }
  ~ReadableFile() override { std::filesystem::remove_all(m_folder); }

  std::string Path(const char* name) const { return m_folder + "/" + name; }

  std::string m_folder;
};

// Everything but a readable regular file is refused with a reason, before anyone reads it: a pipe
// would hold the reader until someone writes to it.
TEST_F(ReadableFile, OnlyARegularFileThatOpensIsReadable) {
  std::ofstream(Path("photo.jpg")) << "bytes";
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink(Path("photo.jpg"), Path("link.jpg"));
  EXPECT_EQ(WhyNotReadableFile(Path("photo.jpg")), "");
  EXPECT_EQ(WhyNotReadableFile(Path("link.jpg")), "");
  EXPECT_EQ(WhyNotReadableFile(Path("missing.jpg")), "No such file or directory");
  EXPECT_EQ(WhyNotReadableFile(""), "No such file or directory");
  EXPECT_EQ(WhyNotReadableFile(m_folder), "not a regular file");
  EXPECT_EQ(WhyNotReadableFile(Path("pipe")), "not a regular file");
  EXPECT_EQ(WhyNotReadableFile("/dev/null"), "not a regular file");
  EXPECT_EQ(WhyNotReadableFile(Path("photo.jpg/inside")), "Not a directory");
}

TEST_F(ReadableFile, AFileWithoutReadPermissionIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  std::ofstream(Path("secret.jpg")) << "bytes";
  // A file of mode 0 is still a regular file, so only a check of access can refuse it.
  ASSERT_EQ(::chmod(Path("secret.jpg").c_str(), 0), 0);
  EXPECT_EQ(WhyNotReadableFile(Path("secret.jpg")), "Permission denied");
}

}  // namespace
}  // namespace orvane
