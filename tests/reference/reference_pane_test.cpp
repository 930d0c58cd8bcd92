// The face pane's "Reference faces" toggle: boxes drawn on the widget and in the result's show
// box only, never in the engine's images or texts; a detector that cannot run is told.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "facedetect/detect_texts.h"
#include "imaging/dib_image.h"
#include "panes/face_det_pane.h"
#include "panes/img_show_box.h"
#include "tests/panes/status_recorder.h"
#include "tests/support/scripted_prompts.h"

namespace orvane {
namespace {

const QString kPortrait = QStringLiteral(FIXTURE_DIR "/portrait.bmp");

// The pixel bytes of one of the engine's bitmaps, read without taking it.
std::string Bytes(BitmapHandle bitmap) {
  // No bitmap gives an empty string, which the first test uses to tell that a detection produced
  // an image.
  if (bitmap == nullptr) return {};
  DibImage image;
  image.Attach(bitmap);
  std::string bytes;
  // Rows are read from the top through the pitch, and only their pixel bytes are kept, so row
  // order in memory and padding do not affect a comparison.
  for (int y = 0; y < image.Height(); ++y)
    bytes.append(reinterpret_cast<const char*>(image.Bits() + static_cast<std::ptrdiff_t>(y) * image.Pitch()),
                 static_cast<size_t>(image.Width()) * image.BitsPerPixel() / 8);
  // Gives the handle back before `image` is destroyed, so the bitmap stays with the engine.
  image.Detach();
  return bytes;
}

struct EngineOutput {
  std::string source, skin, candidates;
  std::vector<std::string> texts;
  // Equal means the same bytes in all three images and the same texts in the same order.
  bool operator==(const EngineOutput&) const = default;
};

int CountColour(const QImage& image, const QColor& colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

// Show boxes are found among the application's top-level windows. Qt promises no order for these,
// so callers must not rely on one.
std::vector<CImgShowBox*> OpenBoxes() {
  std::vector<CImgShowBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<CImgShowBox*>(w)) boxes.push_back(box);
  return boxes;
}

// `pane` is declared last and so destroyed first, while the status window it was given still
// exists.
class ReferencePaneTest : public ::testing::Test {
 protected:
  ReferencePaneTest() {
    pane.SetStatusWindow(&status);
    pane.resize(500, 200);
  }
  void TearDown() override {
    // The worker must be finished before the windows go. Unsetting the variable afterwards keeps
    // one test's cascade path out of the next.
    pane.engine().WaitForWorker();
    for (CImgShowBox* box : OpenBoxes()) delete box;
    unsetenv("ORVANE_FACE_CASCADE");
  }
  // Runs one whole detection on the portrait and returns what the engine made of it. Old texts are
  // cleared first, so two runs can be compared directly.
  EngineOutput Detect() {
    status.texts.clear();
    prompts.Choose(kPortrait);
    EXPECT_TRUE(pane.OpenAndDetect());
    pane.engine().WaitForWorker();
    // Handles whatever is queued for this thread after the worker's end, before the texts are
    // copied.
    QApplication::processEvents();
    // The lock is held until the returned copies are complete, so the bitmaps cannot change while
    // they are read.
    std::lock_guard lock(pane.engine());
    return {Bytes(pane.engine().sourceBitmap()), Bytes(pane.engine().skinBitmap()),
            Bytes(pane.engine().candidateBitmap()), status.texts};
  }
  QImage Shot() { return pane.grab().toImage(); }

  testing::ScriptedPrompts prompts;
  testing::StatusRecorder status;
  CFaceDetPane pane;
};

TEST_F(ReferencePaneTest, ToggleChangesNoByteOfTheEnginesImagesOrTexts) {
  const EngineOutput without = Detect();
  ASSERT_FALSE(without.source.empty());
  ASSERT_FALSE(without.texts.empty());
  pane.show();
  const QImage plainShot = Shot();

  pane.referenceAction()->trigger();  // as the menu entry does
  ASSERT_TRUE(pane.referenceShown());
  ASSERT_EQ(pane.reference().error, "");
  ASSERT_EQ(pane.reference().boxes.size(), 1u);
  // Detects again with the toggle on, so the comparison covers a full run and not just the
  // redrawing.
  const EngineOutput with = Detect();
  EXPECT_TRUE(with == without);
  EXPECT_TRUE(prompts.messages.empty());

  // The boxes are on the widget, over the result image, and gone again when switched off.
  const QImage shownShot = Shot();
  EXPECT_EQ(CountColour(plainShot, CFaceDetPane::ReferenceColour()), 0);
  // The crop covers columns 2 to 130 and rows 11 to 139, where the result image is. The next one
  // takes columns 137 to 499 over the full height of 200, where no box may appear.
  EXPECT_GT(CountColour(shownShot.copy(2, 11, 129, 129), CFaceDetPane::ReferenceColour()), 20);
  EXPECT_EQ(CountColour(shownShot.copy(137, 0, 363, 200), CFaceDetPane::ReferenceColour()), 0);
  pane.SetReferenceShown(false);
  EXPECT_FALSE(pane.referenceAction()->isChecked());
  EXPECT_EQ(Shot(), plainShot);
  std::lock_guard lock(pane.engine());
  EXPECT_EQ(Bytes(pane.engine().sourceBitmap()), without.source);
}

TEST_F(ReferencePaneTest, ResultShowBoxOutlinesTheReferenceFacesOverAnUntouchedCopy) {
  const EngineOutput detected = Detect();
  pane.SetReferenceShown(true);
  for (int zone = 0; zone < 2; ++zone) {
    // The two presses land at x = 60 and x = 195, one in each image zone, and each must open its
    // own show box.
    const QPoint at(60 + 135 * zone, 70);
    QMouseEvent move(QEvent::MouseMove, at, pane.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&pane, &move);
    QTest::mousePress(&pane, Qt::LeftButton, Qt::NoModifier, at);
  }
  std::vector<CImgShowBox*> boxes = OpenBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  // The result's box is recognised by its pixel bytes, because the order of the windows is not
  // fixed.
  CImgShowBox* result = Bytes(boxes[0]->image().Bitmap()) == detected.source ? boxes[0] : boxes[1];
  CImgShowBox* skin = result == boxes[0] ? boxes[1] : boxes[0];
  EXPECT_EQ(Bytes(result->image().Bitmap()), detected.source);
  EXPECT_EQ(result->overlay(), pane.ReferenceRects());
  EXPECT_TRUE(skin->overlay().empty());

  const QRect face = pane.ReferenceRects().at(0);
  const QImage shot = result->grab().toImage();
  // Samples the outline's left edge at half height, moved by the image's offset within the show
  // box.
  EXPECT_EQ(shot.pixelColor(CImgShowBox::kImageX + face.left(), CImgShowBox::kImageY + face.center().y()),
            CFaceDetPane::ReferenceColour());
  // Compared again after grab() has painted the box, to show that drawing the outline did not
  // write into the image.
  EXPECT_EQ(Bytes(result->image().Bitmap()), detected.source);
}

TEST_F(ReferencePaneTest, MissingCascadeIsToldAndTheDevicesDetectionStillRuns) {
  const EngineOutput plain = Detect();
  setenv("ORVANE_FACE_CASCADE", "/nonexistent/faces.xml", 1);
  pane.SetReferenceShown(true);
  EXPECT_TRUE(prompts.messages.size() == 1u);
  // Cleared so that the later count covers only the detection and the switching off and on:
  // together they must give exactly one message.
  prompts.messages.clear();
  const EngineOutput detected = Detect();
  EXPECT_TRUE(detected == plain);
  pane.SetReferenceShown(false);
  pane.SetReferenceShown(true);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("reference face cascade not found: /nonexistent/faces.xml")))
      << prompts.messages[0].toStdString();
  pane.show();
  EXPECT_EQ(CountColour(Shot(), CFaceDetPane::ReferenceColour()), 0);
}

}  // namespace
}  // namespace orvane
