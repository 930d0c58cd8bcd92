// `orvane detect --reference`, run as a user would run it: the device's report stays as it is and
// the reference boxes come after it, or a clear message when the reference cannot run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "imaging/dib_image.h"
#include "reference/reference_faces.h"

namespace orvane {
namespace {

const std::string kPortrait = std::string(FIXTURE_DIR) + "/portrait.bmp";

struct CommandRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the program through the shell. The pipe carries only standard output, so standard error
// goes to a file that is read back afterwards. `prefix` is joined directly to the program's path,
// so a variable assignment in it must end with a space.
CommandRun RunOrvane(const std::string& prefix, const std::string& args) {
  // One file per test: ctest runs the tests side by side.
  const std::string errFile = (std::filesystem::temp_directory_path() /
                               (std::string("orvane_reference_err_") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt"))
                                  .string();
  const std::string command = prefix + std::string(ORVANE_BIN) + " " + args + " 2>" + errFile;
  // The exit code stays -1 when the pipe cannot be opened. A command ended by a signal gives -1
  // too, which no normal exit status (0 to 255) can equal.
  CommandRun run{-1, "", ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
  // pclose waits for the command to end, so the error file is complete before it is read.
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::stringstream err;
  // An empty file inserts nothing and sets the stream's fail bit, but str() still returns "",
  // which is what a run without messages must give.
  err << std::ifstream(errFile).rdbuf();
  run.err = err.str();
  return run;
}

// The result is compared as text, so the key order and the lack of spaces must match the program's
// output exactly.
std::string BoxJson(const RegionRect& r) {
  return "{\"x0\":" + std::to_string(r.x0) + ",\"y0\":" + std::to_string(r.y0) + ",\"x1\":" +
         std::to_string(r.x1) + ",\"y1\":" + std::to_string(r.y1) + "}";
}

TEST(DetectReference, AddsTheReferenceBoxesAfterTheDevicesUnchangedReport) {
  const CommandRun plain = RunOrvane("", "detect " + kPortrait);
  const CommandRun withReference = RunOrvane("", "detect --reference " + kPortrait);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(withReference.exitCode, 0) << withReference.err;
  EXPECT_EQ(withReference.err, "");

  DibImage photo;
  ASSERT_EQ(photo.Load(kPortrait.c_str()), S_OK);
  // The expected box comes from calling the detector directly, so this test checks how it is
  // reported, not where the face is.
  const ReferenceFaces expected = FindReferenceFaces(photo);
  ASSERT_EQ(expected.boxes.size(), 1u);
  ASSERT_EQ(plain.out.substr(plain.out.size() - 2), "}\n");
  // Dropping the final "}\n" leaves the JSON object open, so the reference list can follow as one
  // more key before the object is closed again.
  const std::string devicePart = plain.out.substr(0, plain.out.size() - 2);
  EXPECT_EQ(withReference.out, devicePart + ",\"reference\":[" + BoxJson(expected.boxes[0]) + "]}\n");
}

TEST(DetectReference, MissingCascadeIsNamedAndTheDevicesReportStillComes) {
  const CommandRun plain = RunOrvane("", "detect " + kPortrait);
  const CommandRun missing =
      RunOrvane("ORVANE_FACE_CASCADE=/nonexistent/faces.xml ", "detect --reference " + kPortrait);
  // The exit code tells of the failure even though standard output holds the full report.
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, plain.out);
  EXPECT_NE(missing.err.find("reference face cascade not found: /nonexistent/faces.xml"), std::string::npos)
      << missing.err;
}

}  // namespace
}  // namespace orvane
