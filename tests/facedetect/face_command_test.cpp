// The face command's refusals: each leaves the engine and its last detection as they were.
#include "facedetect/face_command.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>

#include "imaging/dib_image.h"

namespace orvane {
namespace {

std::string ScratchPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("orvane_face_command_" + name)).string();
}

// A file of an image of the given depth (all pixels 0), saved through the device's own writer.
std::string SaveImage(const std::string& name, int32_t bitsPerPixel) {
  DibImage image;
  EXPECT_TRUE(image.Create(32, 24, bitsPerPixel));
  const std::string path = ScratchPath(name);
  EXPECT_GE(image.Save(path.c_str()), 0);
  return path;
}

std::string WriteJunk(const std::string& name) {
  const std::string path = ScratchPath(name);
  std::ofstream(path) << "not an image";
  return path;
}

// A small JPEG whose header declares 20000 x 20000 pixels, more than a section holds.
std::string WriteHugeJpeg() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImage tiny(8, 8, QImage::Format_RGB32);
  tiny.fill(Qt::gray);
  QImageWriter(&buffer, "jpeg").write(tiny);
  const qsizetype frame = bytes.indexOf("\xFF\xC0");  // start of frame: length, precision, height, width
  for (int i = 5; i <= 8; ++i) bytes[frame + i] = static_cast<char>(i % 2 ? 0x4E : 0x20);  // 20000
  const std::string path = ScratchPath("huge.jpg");
  std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
  return path;
}

struct RefusalCase {
  const char* name;
  std::string (*makeFile)();
  FaceOutcome outcome;
};

class FaceCommandRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FaceCommandRefusalTest, RefusesAndLeavesTheEngineIdle) {
  FaceEngine engine;
  EXPECT_EQ(StartFaceCommand(engine, GetParam().makeFile()), GetParam().outcome);
  std::lock_guard hold(engine);
  EXPECT_EQ(engine.state(), kEngineIdle);
  EXPECT_EQ(engine.worker(), nullptr);
  EXPECT_EQ(engine.sourceBitmap(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FaceCommandRefusalTest,
    ::testing::Values(
        RefusalCase{"Missing", [] { return ScratchPath("missing.bmp"); }, FaceOutcome::kLoadFailed},
        RefusalCase{"NotAnImage", [] { return WriteJunk("junk.jpg"); }, FaceOutcome::kLoadFailed},
        RefusalCase{"TooLarge", WriteHugeJpeg, FaceOutcome::kTooLarge},
        RefusalCase{"Palette", [] { return SaveImage("palette.bmp", 8); }, FaceOutcome::kNotTrueColor}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FaceCommandTest, RefusesWhileADetectionRunsAndKeepsIt) {
  FaceEngine engine;
  // The worker waits at its first text until the test lets it go.
  std::promise<void> go;
  std::shared_future<void> gate = go.get_future().share();
  engine.SetStatusSink([gate](const std::string&) { gate.wait(); });
  DibImage running;
  ASSERT_TRUE(running.Create(32, 24, 24));
  ASSERT_TRUE(engine.StartDetection(running));
  BitmapHandle source;
  {
    std::lock_guard hold(engine);
    source = engine.sourceBitmap();
  }
  EXPECT_EQ(StartFaceCommand(engine, SaveImage("photo.bmp", 24)), FaceOutcome::kStillDetecting);
  go.set_value();
  engine.WaitForWorker();
  std::lock_guard hold(engine);
  EXPECT_EQ(engine.sourceBitmap(), source);
  EXPECT_EQ(engine.width(), 32u);
}

struct MessageCase {
  FaceOutcome outcome;
  const char* message;
};

class FaceOutcomeMessageTest : public ::testing::TestWithParam<MessageCase> {};

// The device's own words, misspellings included: the pane shows them as they are. Ours say the
// limit they stand for, as the README does.
TEST_P(FaceOutcomeMessageTest, Text) {
  EXPECT_STREQ(FaceOutcomeMessage(GetParam().outcome), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FaceOutcomeMessageTest,
    ::testing::Values(MessageCase{FaceOutcome::kStarted, ""},
                      MessageCase{FaceOutcome::kLoadFailed, "Failed to load the file!"},
                      MessageCase{FaceOutcome::kNotTrueColor, "Use TureColor(24Bit) image only"},
                      MessageCase{FaceOutcome::kStillDetecting, "The last detection is not finished,please wait"},
                      MessageCase{FaceOutcome::kNotStarted, "The detection could not be started"},
                      MessageCase{FaceOutcome::kTooLarge,
                                  "The image is too large: its pixels (3 bytes each, every row padded to a multiple "
                                  "of 4 bytes) would take more than 1,073,741,824 bytes"}));

}  // namespace
}  // namespace orvane
