// Inputs are opened only when they are regular files: a FIFO is refused at once instead of holding
// the reader until something writes to it, and every refusal names the file and says why.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fifo.h"
#include "tests/support/scratch_folder.h"

namespace orvane {
namespace {

using testing::ScratchFolder;

struct KindCase {
  const char* name;
  // Makes the input inside the given folder and returns the path to open, which is valid only
  // while that folder exists.
  std::string (*make)(const ScratchFolder&);
  std::string reason;
};

class NotARegularFile : public ::testing::TestWithParam<KindCase> {};

TEST_P(NotARegularFile, RefusedWithoutWaitingNamingTheFile) {
  const ScratchFolder folder;
  const std::string path = GetParam().make(folder);
  std::string error;
  const bool opened = testing::WithoutWaitingOn(path, [&] { return OpenRegularFile(path, error).valid(); });
  EXPECT_FALSE(opened);
  // The message starts with the path as the caller gave it. For a link to a FIFO that is the
  // link's path, not the FIFO's.
  EXPECT_EQ(error, path + ": " + GetParam().reason);
}

// The case name becomes the end of the test's name, so each must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NotARegularFile,
    ::testing::Values(
        KindCase{"Fifo",
                 [](const ScratchFolder& f) { return testing::MakeFifo(f.Path("fifo")); },
                 "not a regular file (a FIFO)"},
        KindCase{"LinkToAFifo",
                 [](const ScratchFolder& f) {
                   const std::string fifo = testing::MakeFifo(f.Path("fifo"));
                   // The link's target decides the kind, so opening the link must be refused just
                   // as the FIFO itself is.
                   EXPECT_EQ(symlink(fifo.c_str(), f.Path("link").c_str()), 0);
                   return f.Path("link");
                 },
                 "not a regular file (a FIFO)"},
        KindCase{"Folder", [](const ScratchFolder& f) { return f.path(); }, "Is a directory"},
        KindCase{"CharacterDevice", [](const ScratchFolder&) { return std::string("/dev/null"); },
                 "not a regular file (a character device)"},
        KindCase{"Missing", [](const ScratchFolder& f) { return f.Path("none"); }, "No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFile, OpensForReadingThatBlocksAsFilesDo) {
  const ScratchFolder folder;
  std::string error;
  const FileDescriptor file = OpenRegularFile(folder.Write("a.txt", "abc"), error);
  ASSERT_TRUE(file.valid()) << error;
  // O_NONBLOCK is a status flag of the open file, read with F_GETFL, while FD_CLOEXEC belongs to
  // the descriptor and needs F_GETFD. The second keeps the descriptor from passing to a program
  // started with exec.
  EXPECT_EQ(fcntl(file.get(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(file.get(), F_GETFD) & FD_CLOEXEC, 0);
  char bytes[4] = {};
  // The buffer has room for 4 bytes, so a result of 3 shows the read ended with the file.
  EXPECT_EQ(read(file.get(), bytes, sizeof bytes), 3);
}

TEST(RegularFile, ReadsAtMostTheLimit) {
  const ScratchFolder folder;
  const std::string path = folder.Write("a.bin", std::string(200'000, 'z'));
  std::string bytes, error;
  // Reaching the limit counts as success: of 200,000 bytes the first 100,001 are returned.
  ASSERT_TRUE(ReadRegularFile(path, 100'001, bytes, error)) << error;
  EXPECT_EQ(bytes, std::string(100'001, 'z'));
  // `bytes` still holds 100,001 bytes from the call before. The result must replace them, as
  // appending would give 300,001 instead of 200,000.
  ASSERT_TRUE(ReadRegularFile(path, 1'000'000, bytes, error)) << error;
  EXPECT_EQ(bytes.size(), 200'000u);
  EXPECT_FALSE(ReadRegularFile(folder.path(), 10, bytes, error));
  EXPECT_EQ(error, folder.path() + ": Is a directory");
}

}  // namespace
}  // namespace orvane
