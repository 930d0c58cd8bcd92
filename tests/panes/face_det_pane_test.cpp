/*
 * Drives the detection pane as a user would and checks what it shows, opens and refuses. The
 * fixture holds scripted dialogs, a recorder for status texts, a scratch folder with a 400 x 300
 * photo and the pane itself. A test queues a file choice, calls OpenAndDetect, waits for the
 * worker and then lets Qt deliver what was posted. The engine's state and bitmaps are shared with
 * the worker thread, so tests read them with the engine locked. The static helpers for captions,
 * zones and fitted drawing are checked without a pane.
 */
#include "panes/face_det_pane.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <future>

#include <gtest/gtest.h>

#include "facedetect/detect_texts.h"
#include "panes/img_show_box.h"
#include "tests/support/fifo.h"
#include "tests/support/scripted_prompts.h"
#include "tests/panes/status_recorder.h"
#include "tests/panes/test_images.h"
#include "codepage/gbk.h"

namespace orvane {
namespace {

using testing::ScriptedPrompts;

// The pointers are borrowed and come in no order a test may rely on. A box can delete itself when
// closed, so call this again after a step that opens or closes one.
std::vector<CImgShowBox*> OpenBoxes() {
  std::vector<CImgShowBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<CImgShowBox*>(w)) boxes.push_back(box);
  return boxes;
}

// The move goes first, as a real mouse arrives before it presses; tests read hoverZone() and the
// cursor afterwards. The point is in the widget's own pixels, so a pane at scale 2 needs doubled
// coordinates.
void Press(QWidget* w, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
}

// The worker's last text, whatever number of faces it marked.
bool IsFinishedText(const std::string& text) {
  // Rebuilds the text for each count and compares, so tests need not know how many faces the
  // detector marks in the picture. Counts above 200 are not tried.
  for (int marked = 0; marked <= 200; ++marked)
    if (text == FinishedText(marked)) return true;
  return false;
}

// Members are destroyed in reverse order: the pane, declared last, goes first, while the recorder
// it points to still exists. Keep it last when adding members.
class FacePaneTest : public ::testing::Test {
 protected:
  FacePaneTest() {
    pane.SetStatusWindow(&status);
    pane.resize(500, 200);
    photo = files.Save("photo.bmp", testing::FacePicture(400, 300));
  }
  void TearDown() override {
    // Waiting first means no detection is running while the boxes are taken apart. gtest also
    // comes here after a failed ASSERT, when a test may have left its worker busy.
    pane.engine().WaitForWorker();
    for (CImgShowBox* box : OpenBoxes()) delete box;
  }
  // One whole detection of `path`, its queued texts and repaints delivered.
  void Detect(const QString& path) {
    prompts.Choose(path);
    // A failed ASSERT in a helper returns from the helper alone; the calling test carries on with
    // its next line.
    ASSERT_TRUE(pane.OpenAndDetect());
    pane.engine().WaitForWorker();
    // Must follow the wait: the worker's texts are queued for this thread, and those posted after
    // an earlier processEvents would stay undelivered.
    QApplication::processEvents();
  }

  ScriptedPrompts prompts;
  testing::StatusRecorder status;
  testing::ScratchFiles files;
  QString photo;
  CFaceDetPane pane;
};

TEST_F(FacePaneTest, CancelledDialogDeclinesSilently) {
  // No choice was queued, so the scripted dialog comes back cancelled.
  EXPECT_FALSE(pane.OpenAndDetect());
  EXPECT_EQ(prompts.dialogs, 1);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(prompts.lastFilters,
            (std::vector<FileFilter>{{QStringLiteral("Images (*.JPG;*.BMP)"), QStringLiteral("*.jpg;*.BMP")},
                                     {QStringLiteral("All fils (*.*)"), QStringLiteral("*.*")}}));
  std::lock_guard lock(pane.engine());
  EXPECT_EQ(pane.engine().state(), kEngineIdle);
}

struct RefusedFile {
  const char* name;
  QImage image;  // null: the file holds no image
  const char* message;
};

// Each refused file runs on a fresh fixture, with its own pane, prompts and scratch folder.
class RefusedFileTest : public FacePaneTest, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedFileTest, RefusesWithItsMessageAndKeepsThePreviousImages) {
  // A finished detection comes first so that there is something to lose: the refusal has to leave
  // the same source handle, the finished state and no worker.
  Detect(photo);
  const RefusedFile& c = GetParam();
  QString path = files.Path(QString::fromLatin1(c.name));
  if (c.image.isNull()) {
    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Leaving this block destroys the QFile, which flushes and closes it before the pane opens the
    // path.
    junk.write("not an image");
  } else {
    files.Save(QString::fromLatin1(c.name), c.image);
  }
  BitmapHandle before;
  {
    // The lock ends with this block, so it is not held while OpenAndDetect runs below.
    std::lock_guard lock(pane.engine());
    before = pane.engine().sourceBitmap();
  }
  prompts.Choose(path);
  EXPECT_FALSE(pane.OpenAndDetect());
  // The list covers the whole test, so one entry also shows that the first detection raised no
  // message.
  EXPECT_EQ(prompts.messages, std::vector<QString>{QString::fromLatin1(c.message)});
  std::lock_guard lock(pane.engine());
  EXPECT_EQ(pane.engine().sourceBitmap(), before);
  EXPECT_EQ(pane.engine().state(), kEngineFinished);
  EXPECT_EQ(pane.engine().worker(), nullptr);
}

// A FIFO chosen in the dialog is refused as a file that does not load, at once: the window froze
// waiting on one.
TEST_F(FacePaneTest, AFifoIsRefusedAtOnce) {
  // An ordinary image name leaves the kind of file as the reason for refusal. Nobody opens the
  // FIFO for writing, so a plain blocking open for reading would hang this test instead of failing
  // a check.
  const QString fifo = files.Path(QStringLiteral("photo.jpg"));
  testing::MakeFifo(fifo.toStdString());
  prompts.Choose(fifo);
  EXPECT_FALSE(pane.OpenAndDetect());
  EXPECT_EQ(prompts.messages, std::vector<QString>{QStringLiteral("Failed to load the file!")});
}

QImage WithAlpha() {
  QImage image(40, 30, QImage::Format_ARGB32);
  image.fill(QColor(200, 150, 120, 128));
  return image;
}

// Loads as an image but holds one palette index per pixel, so it gets the 24-bit message and not
// the loading one.
QImage Paletted() {
  QImage image(40, 30, QImage::Format_Indexed8);
  image.setColorTable({qRgb(0, 0, 0), qRgb(220, 170, 140)});
  image.fill(1);
  return image;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    ::testing::Values(RefusedFile{"alpha.png", WithAlpha(), "Use TureColor(24Bit) image only"},
                      RefusedFile{"palette.bmp", Paletted(), "Use TureColor(24Bit) image only"},
                      RefusedFile{"junk.jpg", QImage(), "Failed to load the file!"},
                      RefusedFile{"missing.bmp", QImage(), "Failed to load the file!"}));

TEST_F(FacePaneTest, RefusesWhileADetectionRunsAndLetsItFinish) {
  // The worker waits at its first text until the test lets it go.
  std::promise<void> go;
  // A shared_future can be copied into the sink, and once the promise is set each later wait
  // returns at once, so the gate holds back just the first text.
  std::shared_future<void> gate = go.get_future().share();
  std::vector<std::string> texts;
  pane.engine().SetStatusSink([gate, &texts](const std::string& text) {
    gate.wait();
    texts.push_back(text);
  });
  prompts.Choose(photo);
  ASSERT_TRUE(pane.OpenAndDetect());
  // Certain, not a matter of timing: the worker cannot get past its first text while the gate is
  // shut.
  EXPECT_TRUE(pane.IsDetectionRunning());

  prompts.Choose(photo);
  EXPECT_FALSE(pane.OpenAndDetect());
  EXPECT_EQ(prompts.messages,
            std::vector<QString>{QStringLiteral("The last detection is not finished,please wait")});
  EXPECT_EQ(prompts.dialogs, 2);  // the file was chosen (and loaded) before the refusal

  go.set_value();
  // The worker fills texts without a lock, so this wait has to come before the test reads them.
  pane.engine().WaitForWorker();
  EXPECT_FALSE(pane.IsDetectionRunning());
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), PreprocessingText());
  EXPECT_TRUE(IsFinishedText(texts.back()));
}

TEST_F(FacePaneTest, WorkerTextsReachTheStatusLineOnThePanesThread) {
  Detect(photo);
  // These texts went through the pane's event queue to the status window, unlike the sink above,
  // which the worker calls directly.
  ASSERT_GE(status.texts.size(), 4u);
  EXPECT_EQ(status.texts.front(), PreprocessingText());
  EXPECT_TRUE(IsFinishedText(status.texts.back())) << gbk::ToUtf8(status.texts.back());
}

struct CaptionCase {
  EngineState state;
  int box;
  const char* utf8;
};

// Between detecting and finished just box 0 changes its caption; boxes 1 and 2 keep theirs.
// Caption returns GBK bytes, hence the conversion before comparing with the UTF-8 literals.
class CaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionTest, FollowsTheEngineState) {
  EXPECT_EQ(gbk::ToUtf8(CFaceDetPane::Caption(GetParam().state, GetParam().box)), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(States, CaptionTest,
                         ::testing::Values(CaptionCase{kEngineDetecting, 0, "原始图象"},
                                           CaptionCase{kEngineDetecting, 1, "肤色象素点"},
                                           CaptionCase{kEngineDetecting, 2, "肤色块"},
                                           CaptionCase{kEngineFinished, 0, "人脸检测结果"},
                                           CaptionCase{kEngineFinished, 1, "肤色象素点"},
                                           CaptionCase{kEngineFinished, 2, "肤色块"}));

TEST_F(FacePaneTest, IdlePaneShowsOnlyItsTitle) {
  const QImage shot = pane.grab().toImage();
  // No frames: the frame corners are white, and the only dark pixels are the title's, right of
  // and below (100, 43).
  EXPECT_EQ(shot.pixelColor(0, 5), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(135, 5), QColor(Qt::white));
  // Grows to the bounding rectangle of the dark pixels and stays null if there are none, which the
  // ASSERT below catches before the edges are read.
  QRect ink;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 500; ++x)
      if (shot.pixelColor(x, y).lightness() < 128) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isNull());
  EXPECT_GE(ink.left(), 100);
  EXPECT_GE(ink.top(), 43);
  EXPECT_LT(ink.bottom(), 43 + 20);
}

TEST_F(FacePaneTest, FinishedPaneFramesAndFitsTheThreeImages) {
  Detect(photo);
  pane.show();
  const QImage shot = pane.grab().toImage();
  for (int i = 0; i < 3; ++i) {
    // The three previews stand 135 pixels apart. For i = 1, x is 145, the frame columns are 135
    // and 267, and the image box starts at 137.
    const int x = 10 + 135 * i;
    // Frame edges: left and right columns, bottom row (the top edge carries the caption).
    EXPECT_EQ(shot.pixelColor(x - 10, 100), QColor(Qt::black)) << i;
    EXPECT_EQ(shot.pixelColor(x + 122, 100), QColor(Qt::black)) << i;
    EXPECT_EQ(shot.pixelColor(x + 50, 141), QColor(Qt::black)) << i;
    // 400 x 300 fits 129 x 96, 16 rows down: white just above, the blue ground in the corner.
    EXPECT_EQ(shot.pixelColor(2 + 135 * i + 3, 11 + 15), QColor(Qt::white)) << i;
    // 129 * 300 / 400 is 96.75, cut to 96; the 33 spare rows split into 16 above and 17 below. Row
    // 11 + 16 + 96 = 123 is the first one under the image.
    EXPECT_EQ(shot.pixelColor(2 + 135 * i + 3, 11 + 16 + 96), QColor(Qt::white)) << i;
  }
  EXPECT_EQ(shot.pixelColor(2 + 3, 11 + 16 + 2), QColor(40, 70, 160));
  // The skin map: black ground, white skin in the middle.
  EXPECT_EQ(shot.pixelColor(137 + 3, 11 + 16 + 2), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(137 + 64, 11 + 16 + 48), QColor(Qt::white));
}

// On a device drawn twice as large the pane is its own picture at twice the size: frames, the
// fitted photo stretched to the larger box, the captions drawn at the larger size; and a click
// finds the preview under it.
TEST_F(FacePaneTest, AtTwiceTheScaleThePaneIsDrawnAndClickedAtTwiceTheSize) {
  Detect(photo);
  // Bounds the dark pixels in the top five rows of the first preview, between its corners, where
  // the caption crosses the frame's edge.
  const auto captionInk = [](const QImage& shot, int scale) {
    QRect ink;
    for (int y = 0; y < 5 * scale; ++y)
      for (int x = 10 * scale; x < 120 * scale; ++x)
        if (shot.pixelColor(x, y).lightness() < 128) ink |= QRect(x, y, 1, 1);
    return ink;
  };
  pane.show();
  const QRect small = captionInk(pane.grab().toImage(), 1);
  pane.SetScale(2);
  pane.resize(1000, 400);
  const QImage shot = pane.grab().toImage();
  for (int i = 0; i < 3; ++i) {
    const int x = 2 * (10 + 135 * i);
    EXPECT_EQ(shot.pixelColor(x - 20, 200), QColor(Qt::black)) << i;
    EXPECT_EQ(shot.pixelColor(x + 2 * 122, 200), QColor(Qt::black)) << i;
    // The photo fitted into twice the box: 258 x 192, 32 rows down.
    EXPECT_EQ(shot.pixelColor(2 * (2 + 135 * i) + 6, 2 * 11 + 31), QColor(Qt::white)) << i;
    // The height is twice the fitted 96. Fitting 400 x 300 afresh into 258 would give 193.5 rows,
    // and the image would then reach this white row.
    EXPECT_EQ(shot.pixelColor(2 * (2 + 135 * i) + 6, 2 * 11 + 32 + 192), QColor(Qt::white)) << i;
  }
  EXPECT_EQ(shot.pixelColor(2 * (2 + 3), 2 * (11 + 16 + 2)), QColor(40, 70, 160));
  const QRect large = captionInk(shot, 2);
  ASSERT_FALSE(small.isEmpty());
  // Fonts do not grow in exact pixel steps, so the doubled height gets 3 pixels of play.
  EXPECT_NEAR(large.height(), 2 * small.height(), 3);
  Press(&pane, QPoint(2 * 110, 2 * 70));
  EXPECT_TRUE(OpenBoxes().empty());
  // At scale 1 the point (120, 140) would lie below the zones, whose last row is 111. A box opens
  // because the click is halved to (60, 70), inside zone 0; the press before it halves to (110,
  // 70), in the gap between zones.
  Press(&pane, QPoint(2 * 60, 2 * 70));
  EXPECT_EQ(OpenBoxes().size(), 1u);
}

TEST_F(FacePaneTest, DrawFittedStretchesIntoTheFittedRectangle) {
  DibImage tall;
  ASSERT_TRUE(tall.Create(300, 400, 24));
  // Rows are 300 * 3 = 900 bytes and stored bottom-up, so Bits() is the top row and the lowest
  // address lies 399 rows before it. Clearing from there covers the whole image.
  std::memset(tall.Bits() - 399 * 900, 0, 400 * 900);  // black
  QImage target(129, 129, QImage::Format_RGB32);
  target.fill(Qt::white);
  {
    QPainter dc(&target);
    CFaceDetPane::DrawFitted(&dc, tall.Bitmap(), 0, 0, 129, 129, 300, 400, 0, 0);
    // A null bitmap must draw nothing: the pixels checked below stay as the first call left them.
    CFaceDetPane::DrawFitted(&dc, nullptr, 0, 0, 129, 129, 300, 400, 0, 0);
  }
  EXPECT_EQ(target.pixelColor(15, 64), QColor(Qt::white));
  // 300 x 400 fits as 96 x 129 with 16 columns to the left, so the image covers columns 16 to 111
  // and the full height.
  EXPECT_EQ(target.pixelColor(16, 64), QColor(Qt::black));
  EXPECT_EQ(target.pixelColor(16 + 95, 64), QColor(Qt::black));
  EXPECT_EQ(target.pixelColor(16 + 96, 64), QColor(Qt::white));
  EXPECT_EQ(target.pixelColor(64, 0), QColor(Qt::black));
  EXPECT_EQ(target.pixelColor(64, 128), QColor(Qt::black));
}

struct ZoneCase {
  QPoint at;
  int zone;
};

class ZoneTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneTest, LeftAndTopInsideRightAndBottomOutside) {
  EXPECT_EQ(CFaceDetPane::ZoneAt(GetParam().at), GetParam().zone);
}

// Zone 0 covers x 23 to 103 and y 36 to 111; zones 1 and 2 repeat it 135 and 270 pixels further
// right. The value 3 means no zone.
INSTANTIATE_TEST_SUITE_P(Points, ZoneTest,
                         ::testing::Values(ZoneCase{{23, 36}, 0}, ZoneCase{{103, 111}, 0}, ZoneCase{{104, 50}, 3},
                                           ZoneCase{{50, 112}, 3}, ZoneCase{{22, 50}, 3}, ZoneCase{{158, 36}, 1},
                                           ZoneCase{{238, 111}, 1}, ZoneCase{{239, 60}, 3},
                                           ZoneCase{{293, 36}, 2}, ZoneCase{{373, 111}, 2},
                                           ZoneCase{{374, 60}, 3}, ZoneCase{{200, 150}, 3}));

TEST_F(FacePaneTest, ZoneClicksOpenAFullSizeCopyWithTheStatesCaption) {
  Detect(photo);
  const char* expected[3] = {"人脸检测结果", "肤色象素点", "肤色块"};
  for (int i = 0; i < 3; ++i) {
    Press(&pane, QPoint(60 + 135 * i, 70));
    std::vector<CImgShowBox*> boxes = OpenBoxes();
    // Boxes opened earlier stay open, so the count grows by one with each click.
    ASSERT_EQ(boxes.size(), static_cast<size_t>(i + 1));
    CImgShowBox* box = nullptr;
    for (CImgShowBox* b : boxes)
      if (b->windowTitle().startsWith(QString::fromUtf8(expected[i]))) box = b;
    ASSERT_NE(box, nullptr) << expected[i];
    // 400 pixels of 3 bytes make 1200 bytes a row; the minus sign marks bottom-up storage.
    EXPECT_TRUE(box->windowTitle().endsWith(QStringLiteral(" - [400X300] Image Pitch:(-1200) -")));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->parentWidget(), pane.window());
    EXPECT_TRUE(box->isWindow());
    EXPECT_TRUE(box->testAttribute(Qt::WA_DeleteOnClose));
    std::lock_guard lock(pane.engine());
    const BitmapHandle shown[3] = {pane.engine().sourceBitmap(), pane.engine().skinBitmap(),
                                   pane.engine().candidateBitmap()};
    // A different handle shows that the box holds its own copy and not the engine's bitmap.
    EXPECT_NE(box->image().Bitmap(), shown[i]);
  }
}

TEST_F(FacePaneTest, ClicksOutsideTheZonesOpenNothing) {
  Detect(photo);
  // In turn: the top left corner, the gap between zones 0 and 1, below the zones, and right of the
  // last one.
  for (QPoint at : {QPoint(5, 5), QPoint(110, 70), QPoint(60, 150), QPoint(450, 100)}) Press(&pane, at);
  EXPECT_TRUE(OpenBoxes().empty());
  EXPECT_EQ(pane.hoverZone(), CFaceDetPane::kNoZone);
}

TEST_F(FacePaneTest, IdlePaneShowsTheMagnifierButOpensNothing) {
  Press(&pane, QPoint(60, 70));
  EXPECT_EQ(pane.hoverZone(), 0);
  EXPECT_EQ(pane.cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(pane.cursor().hotSpot(), QPoint(13, 13));
  EXPECT_EQ(pane.cursor().bitmap().size(), QSize(32, 32));
  EXPECT_TRUE(OpenBoxes().empty());
  Press(&pane, QPoint(5, 150));
  EXPECT_EQ(pane.cursor().shape(), Qt::SizeAllCursor);
}

TEST(FacePaneLifetime, DestroyingThePaneWaitsForItsDetection) {
  ScriptedPrompts prompts;
  testing::ScratchFiles files;
  // Created with new, outside the fixture, because the test itself has to choose the moment of
  // destruction.
  auto* pane = new CFaceDetPane;
  std::vector<std::string> texts;
  std::mutex textsLock;
  // The sink writes to this function's locals from the worker thread. The lock is there because
  // the waiting that would make it needless is the very thing under test.
  pane->engine().SetStatusSink([&](const std::string& text) {
    std::lock_guard lock(textsLock);
    texts.push_back(text);
  });
  prompts.Choose(files.Save("photo.bmp", testing::FacePicture(400, 300)));
  ASSERT_TRUE(pane->OpenAndDetect());
  delete pane;
  std::lock_guard lock(textsLock);
  ASSERT_FALSE(texts.empty());
  EXPECT_TRUE(IsFinishedText(texts.back()));  // the worker's last text came before the pane went
}

}  // namespace
}  // namespace orvane
