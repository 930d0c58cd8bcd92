// `orvane recognize` refuses what it cannot read, naming the file, and never waits on a FIFO given
// as the recording or as the table.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/orvane_run.h"
#include "tests/support/fifo.h"

namespace orvane {
namespace {

using testing::CommandRun;
using testing::InFolder;
using testing::RunOrvane;
using testing::ScratchFolder;

struct Refusal {
  const char* name;
  std::string args;  // after "recognize"; @DIR@ stands for the scratch folder
  std::string err;   // all of stderr, @DIR@ for the scratch folder
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RecognizeRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(RecognizeRefuses, NamingTheFile) {
  const ScratchFolder folder;
  testing::MakeFifo(folder.Path("fifo.wav"));
  testing::MakeFifo(folder.Path("fifo.bin"));
  const CommandRun run = RunOrvane("recognize " + InFolder(GetParam().args, folder.path()));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, InFolder(GetParam().err, folder.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecognizeRefuses,
    ::testing::Values(Refusal{"FifoAsRecording", "@DIR@/fifo.wav", "Failed to load the file (@DIR@/fifo.wav)\n"},
                      Refusal{"FolderAsRecording", "@DIR@", "Failed to load the file (@DIR@)\n"},
                      Refusal{"MissingRecording", "@DIR@/none.wav", "Failed to load the file (@DIR@/none.wav)\n"},
                      Refusal{"FifoAsTable", "--templates @DIR@/fifo.bin @DIR@/fifo.wav",
                              "@DIR@/fifo.bin: not a regular file (a FIFO)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane
