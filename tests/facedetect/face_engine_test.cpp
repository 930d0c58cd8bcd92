// The detection engine: states, texts, published images, refusals and its lifetime.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "facedetect/detect_texts.h"
#include "facedetect/face_checks.h"
#include "facedetect/face_engine.h"
#include "imaging/dib_image.h"

namespace orvane {
namespace {

// Runs real detections on small painted photographs and checks what the engine reports and
// publishes. Paint makes the photograph, StartDetection takes it over for a worker thread, and
// Recorder collects the texts and repaints coming from that thread. Final results are read once
// the worker has ended, and the engine's state and images are looked at under its lock. Recorder
// can also stop the worker inside its first text, which gives a fixed moment for a second start or
// for destruction. Separate tests call SkinMean and FaceTilt directly with rectangles that reach
// past the image.
struct Colour {
  uint8_t red, green, blue;
};
// The tests count on the engine taking this colour for skin and kBlack for background; the
// expected region counts rest on that.
constexpr Colour kSkin{200, 150, 130};
constexpr Colour kBlack{0, 0, 0};

struct Square {
  int x, y, side;  // displayed coordinates, y = 0 the top row
};

// A 24-bit photograph of one colour with squares of skin colour.
void Paint(DibImage& image, int width, int height, Colour ground, const std::vector<Square>& squares) {
  ASSERT_TRUE(image.Create(width, height, 24));
  for (int y = 0; y < height; ++y) {
    // Rows are reached by Pitch() steps from Bits(), so y counts displayed rows from the top;
    // ptrdiff_t keeps the offset signed and wide.
    uint8_t* row = image.Bits() + static_cast<ptrdiff_t>(y) * image.Pitch();
    for (int x = 0; x < width; ++x) {
      Colour c = ground;
      for (const Square& s : squares)
        if (x >= s.x && x < s.x + s.side && y >= s.y && y < s.y + s.side) c = kSkin;
      // Pixels are stored blue, green, red.
      row[3 * x] = c.blue;
      row[3 * x + 1] = c.green;
      row[3 * x + 2] = c.red;
    }
  }
}

// Collects what the worker reports; can hold the worker at its first text.
class Recorder {
 public:
  void Attach(FaceEngine& engine) {
    // Runs on the worker's thread. The text is stored before the wait, so WaitForTexts(1) returns
    // while the worker is still held. The wait gives up m_mutex, which lets Texts() and Release()
    // in meanwhile. The sinks keep a pointer to this Recorder, so it must live until the worker
    // has ended.
    engine.SetStatusSink([this](const std::string& text) {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_texts.push_back(text);
      m_changed.notify_all();
      m_changed.wait(lock, [this] { return !m_hold; });
    });
    engine.SetRepaintSink([this] {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++m_repaints;
    });
  }
  // Call it before StartDetection: the flag is written without the lock, which is fine only while
  // no worker reads it.
  void Hold() { m_hold = true; }
  // Changing the flag under the lock keeps the worker from missing the wake-up between testing
  // m_hold and going to sleep. Later texts then pass without stopping.
  void Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hold = false;
    m_changed.notify_all();
  }
  // Shares m_changed with the held worker; each side waits for its own condition, hence notify_all
  // in both places.
  void WaitForTexts(size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_texts.size() >= count; });
  }
  std::vector<std::string> Texts() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_texts;
  }
  int Repaints() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_repaints;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::string> m_texts;
  int m_repaints = 0;
  bool m_hold = false;
};

// The recorder is declared after the engine and so destroyed before it: a test that starts a
// detection has to wait for the worker before it ends.
class FaceEngineTest : public testing::Test {
 protected:
  FaceEngine engine;
  Recorder recorder;
  void SetUp() override { recorder.Attach(engine); }
};

TEST_F(FaceEngineTest, StartsIdleWithoutWorkerOrImages) {
  std::lock_guard<FaceEngine> hold(engine);
  EXPECT_EQ(engine.state(), kEngineIdle);
  EXPECT_EQ(engine.worker(), nullptr);
  EXPECT_EQ(engine.skinBitmap(), nullptr);
  EXPECT_EQ(engine.candidateBitmap(), nullptr);
  EXPECT_EQ(engine.sourceBitmap(), nullptr);
}

TEST_F(FaceEngineTest, ImageWithoutSkinReportsNoRegionsAndKeepsTheCandidateImageEqualToTheSource) {
  DibImage image;
  Paint(image, 64, 48, kBlack, {});
  ASSERT_TRUE(engine.StartDetection(image));
  EXPECT_EQ(image.Bitmap(), nullptr);  // handed over
  engine.WaitForWorker();

  // With no regions the progress goes straight from 0 to 100, with no step between.
  EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{PreprocessingText(), ProgressText(0, 0),
                                                        ProgressText(0, 100), FinishedText(0)}));
  EXPECT_EQ(recorder.Repaints(), 4);
  std::lock_guard<FaceEngine> hold(engine);
  EXPECT_EQ(engine.state(), kEngineFinished);
  EXPECT_EQ(engine.worker(), nullptr);
  EXPECT_EQ(engine.width(), 64u);
  EXPECT_EQ(engine.height(), 48u);
  ASSERT_NE(engine.skinBitmap(), nullptr);
  ASSERT_NE(engine.candidateBitmap(), nullptr);
  ASSERT_NE(engine.sourceBitmap(), nullptr);
  const DibSection& source = *engine.sourceBitmap();
  const DibSection& candidates = *engine.candidateBitmap();
  ASSERT_EQ(candidates.width, 64);
  ASSERT_EQ(candidates.headerHeight, 48);
  // Compares all 48 rows by stride, so the padding bytes must match too.
  EXPECT_EQ(std::memcmp(source.pixels.get(), candidates.pixels.get(), 48 * static_cast<size_t>(source.stride)), 0);
  const DibSection& skin = *engine.skinBitmap();
  for (int i = 0; i < 48 * skin.stride; ++i) ASSERT_EQ(skin.pixels[i], 0);
}

TEST_F(FaceEngineTest, ThreeRegionsShowZeroThirtyThreeSixtySixThenHundredPercent) {
  // Three uniform skin squares: three candidates, none of which holds a face.
  DibImage image;
  // Black gaps of 50 columns (50 to 99, 140 to 189) keep the squares apart as three regions.
  Paint(image, 240, 80, kBlack, {{10, 20, 40}, {100, 20, 40}, {190, 20, 40}});
  ASSERT_TRUE(engine.StartDetection(image));
  engine.WaitForWorker();
  // Compared with the list for no regions, three regions add 0, 33 and 66 before the 100: i * 100
  // / 3 cut to a whole number for i = 0, 1, 2.
  EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{PreprocessingText(), ProgressText(3, 0), ProgressText(3, 0),
                                                        ProgressText(3, 33), ProgressText(3, 66),
                                                        ProgressText(3, 100), FinishedText(0)}));
  std::lock_guard<FaceEngine> hold(engine);
  // The regions are outlined in green on the candidate image.
  const DibSection& candidates = *engine.candidateBitmap();
  int green = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 240; ++x) {
      const uint8_t* p = candidates.pixels.get() + y * candidates.stride + 3 * x;
      green += p[0] == 0 && p[1] == 255 && p[2] == 0;
    }
  // One-pixel outlines of exactly these squares would have 3 * 156 = 468 pixels; more than 480 are
  // asked for.
  EXPECT_GT(green, 3 * 4 * 40);
}

TEST_F(FaceEngineTest, RefusesImagesThatAreNotTrueColour) {
  DibImage image;
  ASSERT_TRUE(image.Create(32, 32, 8));
  EXPECT_FALSE(engine.StartDetection(image));
  // A refused image stays with the caller, unlike the accepted one, whose Bitmap() becomes null.
  EXPECT_NE(image.Bitmap(), nullptr);
  DibImage empty;
  EXPECT_FALSE(engine.StartDetection(empty));
}

TEST_F(FaceEngineTest, DetectionStartedWhileOneRunsLeavesItUntouched) {
  recorder.Hold();
  DibImage first;
  Paint(first, 64, 48, kBlack, {});
  ASSERT_TRUE(engine.StartDetection(first));
  recorder.WaitForTexts(1);  // the worker now waits inside its first status text
  // The lambda limits the lock to this one look, so the engine is unlocked again when the second
  // start is tried.
  const BitmapHandle running = [&] {
    std::lock_guard<FaceEngine> hold(engine);
    EXPECT_NE(engine.worker(), nullptr);
    return engine.sourceBitmap();
  }();

  DibImage second;
  Paint(second, 30, 20, kBlack, {});
  const BitmapHandle secondBitmap = second.Bitmap();
  EXPECT_FALSE(engine.StartDetection(second));
  EXPECT_EQ(second.Bitmap(), secondBitmap);
  {
    std::lock_guard<FaceEngine> hold(engine);
    EXPECT_EQ(engine.sourceBitmap(), running);
    EXPECT_EQ(engine.width(), 64u);
    EXPECT_EQ(engine.height(), 48u);
  }
  recorder.Release();
  engine.WaitForWorker();
  EXPECT_EQ(recorder.Texts().back(), FinishedText(0));
  std::lock_guard<FaceEngine> hold(engine);
  EXPECT_EQ(engine.state(), kEngineFinished);
  EXPECT_EQ(engine.sourceBitmap(), running);
}

TEST_F(FaceEngineTest, NextDetectionReplacesTheImagesAndReleaseBitmapsDropsThem) {
  DibImage first;
  Paint(first, 64, 48, kBlack, {});
  ASSERT_TRUE(engine.StartDetection(first));
  engine.WaitForWorker();
  DibImage second;
  // A different size from the first, so that a width or image left over from it would show.
  Paint(second, 30, 20, kBlack, {});
  ASSERT_TRUE(engine.StartDetection(second));
  engine.WaitForWorker();
  {
    // The block ends the lock before ReleaseBitmaps is called.
    std::lock_guard<FaceEngine> hold(engine);
    EXPECT_EQ(engine.width(), 30u);
    EXPECT_EQ(engine.sourceBitmap()->width, 30);
  }
  engine.ReleaseBitmaps();
  std::lock_guard<FaceEngine> hold(engine);
  EXPECT_EQ(engine.skinBitmap(), nullptr);
  EXPECT_EQ(engine.candidateBitmap(), nullptr);
  EXPECT_EQ(engine.sourceBitmap(), nullptr);
}

// The worker runs below the caller's priority unless a tool that only waits for it asks otherwise.
TEST(FaceEngineWorkerTest, RunsAtThePriorityAskedFor) {
  // On Linux the nice value belongs to the thread, so a thread id is passed here and in the sink.
  // A higher value means a lower priority and 19 is the limit: own 0 expects 5, own 16 expects 19.
  const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  for (const auto& [priority, expected] :
       {std::pair{FaceEngine::WorkerPriority::kBelowNormal, std::min(own + 5, 19)},
        std::pair{FaceEngine::WorkerPriority::kNormal, own}}) {
    FaceEngine engine;
    engine.SetWorkerPriority(priority);
    // Outside the nice range of -20 to 19, so the check fails if the sink is never called.
    int workerNice = -100;
    engine.SetStatusSink([&](const std::string&) { workerNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); });
    DibImage image;
    Paint(image, 64, 48, kBlack, {});
    ASSERT_TRUE(engine.StartDetection(image));
    engine.WaitForWorker();
    EXPECT_EQ(workerNice, expected);
  }
}

TEST(FaceEngineLifetimeTest, DestructionDuringADetectionWaitsForTheWorker) {
  // Declared before the engine so that it outlives it: the worker still reports while the engine
  // is being destroyed.
  Recorder recorder;
  auto engine = std::make_unique<FaceEngine>();
  recorder.Attach(*engine);
  recorder.Hold();
  DibImage image;
  Paint(image, 240, 80, kBlack, {{10, 20, 40}, {100, 20, 40}});
  ASSERT_TRUE(engine->StartDetection(image));
  recorder.WaitForTexts(1);
  // Let the worker go on while the engine is being destroyed.
  std::thread release([&] { recorder.Release(); });
  engine.reset();
  release.join();
  const std::vector<std::string> texts = recorder.Texts();
  ASSERT_FALSE(texts.empty());
  // The finishing text shows that the worker ran to its end and was not cut short.
  EXPECT_EQ(texts.back(), FinishedText(0));
}

// A face square can reach past the top of the image (rows from the bottom: beyond height - 1).
TEST(FaceChecksTest, SkinMeanCountsPixelsOutsideTheImageAsNotSkin) {
  GrayImage skin;
  ASSERT_EQ(skin.Create(40, 40), S_OK);
  // 255 marks skin; 1600 is the whole 40 x 40 map.
  std::fill(skin.data(), skin.data() + 1600, 255);
  // 20 x 20 square whose upper 10 rows lie above the image: 200 of 400 pixels inside.
  EXPECT_EQ(SkinMean(skin, {10, 30, 30, 50}), 255u * 200 / 400);
  // Columns and rows 0 to 14 lie inside, 15 * 15 = 225 pixels. The divisor stays the full 400,
  // giving 143.
  EXPECT_EQ(SkinMean(skin, {-5, -5, 15, 15}), 255u * 225 / 400);
  EXPECT_EQ(SkinMean(skin, {10, 10, 30, 30}), 255u);
  EXPECT_EQ(SkinMean(skin, {50, 50, 70, 70}), 0u);
}

TEST(FaceChecksTest, TiltOfAFaceAtTheTopEdgeReadsOnlyTheImage) {
  FaceEngine engine;
  GrayImage gray;
  ASSERT_EQ(gray.Create(40, 40), S_OK);
  // Values that change with both row and column, so that reading from a wrong place is likely to
  // change the tilt.
  for (uint32_t r = 0; r < 40; ++r)
    for (uint32_t c = 0; c < 40; ++c) gray.Row(r)[c] = static_cast<uint8_t>((r * 7 + c * 13) % 256);
  // Clipped to rows 28...39: the same tilt as the rectangle that lies inside.
  const int clipped = FaceTilt(gray, {10, 28, 34, 52}, engine.tiltModel());
  EXPECT_EQ(clipped, FaceTilt(gray, {10, 28, 34, 40}, engine.tiltModel()));
  // Nothing of this rectangle is inside the image, so there is no tilt to give: -1.
  EXPECT_EQ(FaceTilt(gray, {45, 45, 60, 60}, engine.tiltModel()), -1);
}

TEST(FaceChecksTest, CandidateAtTheTopEdgeIsDetectedWithoutReadingPastTheImage) {
  // A skin block touching the top row: its candidate reaches the last row of the map. Whatever
  // the search finds there, the checks stay inside the image (run under a sanitizer to see it).
  FaceEngine engine;
  Recorder recorder;
  recorder.Attach(engine);
  DibImage image;
  Paint(image, 120, 90, kBlack, {{30, 0, 60}});
  uint8_t* row = image.Bits();
  // Every other 6 x 6 tile gets blue 90 in place of 130: at y = 0 the tile from x = 30 (5 + 0,
  // odd) changes, the one from x = 36 does not.
  for (int y = 0; y < 60; ++y, row += image.Pitch())
    for (int x = 30; x < 90; ++x)
      if ((x / 6 + y / 6) % 2) row[3 * x] = 90;  // texture the skin, still skin-coloured
  ASSERT_TRUE(engine.StartDetection(image));
  engine.WaitForWorker();
  const std::vector<std::string> texts = recorder.Texts();
  // Only a lower bound, and no check of the last text, since the test leaves open whether a face
  // is found. The second text does fix the number of regions at one.
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[1], ProgressText(1, 0));
}

}  // namespace
}  // namespace orvane
