/*
 * Checks the window that shows one image at full size: its title, size, painting, pixel readout,
 * scrolling, saving and closing. The fixture's Open makes a box the way the pane does, and the
 * test sends it mouse, wheel and key events or calls SaveAs with a scripted choice. Results are
 * read back from the title, the readout label, a grabbed picture or the file written. Boxes made
 * by Open delete themselves on close, so tests hold them through a QPointer, which turns null when
 * the box goes.
 */
#include "panes/img_show_box.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <map>
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/support/scripted_prompts.h"
#include "tests/panes/test_images.h"
#include "codepage/gbk.h"

namespace orvane {
namespace {

using testing::ScriptedPrompts;

// Child widgets carry their numeric id as object name, which is how the tests reach the label and
// the buttons.
QString Readout(const CImgShowBox& box) {
  return box.findChild<QLabel*>(QString::number(CImgShowBox::kReadoutId))->text();
}

// Coordinates are the box's own client pixels, not image pixels; the image starts at (5, 34).
void MoveTo(CImgShowBox& box, int x, int y) {
  QMouseEvent move(QEvent::MouseMove, QPointF(x, y), box.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&box, &move);
}

// Runs the deferred deletions a closed box asked for.
void Settle() {
  QApplication::processEvents();
  // processEvents does not run deletions requested outside a running event loop, so they are sent
  // by hand. Without this line a closed box would still exist and the QPointer checks would fail.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ShowBoxTest : public ::testing::Test {
 protected:
  ShowBoxTest() { testing::MakePattern(photo, 400, 300); }
  // A box as the pane opens it: copied, shown, unparented, self-deleting.
  QPointer<CImgShowBox> Open(const char* utf8Caption = "原始图象") {
    const std::string caption = gbk::FromUtf8(utf8Caption);
    // The caption is handed over as GBK bytes, while the test's literals are UTF-8.
    return new CImgShowBox(photo.Bitmap(), caption.c_str(),
                           {.image = BoxImage::kCopy, .showNow = true, .deleteOnClose = true});
  }
  void TearDown() override {
    // topLevelWidgets returns a list of its own, so deleting while looping does not disturb it.
    // Boxes that live on a test's stack are already gone by now.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<CImgShowBox*>(w)) delete w;
  }

  DibImage photo;
  ScriptedPrompts prompts;
  testing::ScratchFiles files;
};

TEST_F(ShowBoxTest, TitleNamesCaptionSizeAndSignedPitch) {
  QPointer<CImgShowBox> box = Open();
  EXPECT_EQ(box->windowTitle(), QStringLiteral("原始图象 - [400X300] Image Pitch:(-1200) -"));
  EXPECT_TRUE(box->isVisible());

  // Without a caption, and a narrow top-down palette image (pitch positive, widths padded to 3).
  DibImage small;
  // A negative height makes the rows run top-down, which gives a positive pitch. Five one-byte
  // pixels are padded to a multiple of four, hence 8.
  ASSERT_TRUE(small.Create(5, -3, 8));
  CImgShowBox plain(small.Bitmap(), nullptr, {.image = BoxImage::kCopy, .showNow = false});
  EXPECT_EQ(plain.windowTitle(), QStringLiteral(" - [  5X  3] Image Pitch:(8) -"));
  EXPECT_FALSE(plain.isVisible());
}

TEST_F(ShowBoxTest, OuterSizeFollowsTheImage) {
  // Width is 400 + 15 + 2 * 1 = 417; height is 300 + 44 + 2 * 1 + 20 = 366, where 1 is the border
  // and 20 the caption bar. Without the borders and the bar that leaves the client size of 415 x
  // 344 checked below.
  EXPECT_EQ(CImgShowBox::OuterSizeFor(400, 300, 1, 20), QSize(417, 366));
  EXPECT_EQ(CImgShowBox::OuterSizeFor(400, 300, 1, 0), QSize(417, 346));
  QPointer<CImgShowBox> box = Open();
  // The client area is what is left inside one border on each side and the caption bar.
  EXPECT_EQ(box->size(), QSize(415, 344));
  const int caption = box->OuterSize().height() - 346;
  EXPECT_EQ(box->OuterSize(), QSize(417, 346 + caption));
}

TEST_F(ShowBoxTest, KeepsAPrivateCopyInTheSameRowOrder) {
  QPointer<CImgShowBox> box = Open();
  const DibImage& copy = box->image();
  EXPECT_NE(copy.Bitmap(), photo.Bitmap());
  EXPECT_EQ(copy.Pitch(), -1200);
  // The cast wraps 255 to 0, so the byte changes whatever its value was.
  photo.Bits()[0] = static_cast<uint8_t>(photo.Bits()[0] + 1);  // the source changes later
  EXPECT_NE(copy.Bits()[0], photo.Bits()[0]);
  // Compares the second row, since the first was just altered in the source. With a pitch of
  // -1200, adding the pitch steps one row down the picture.
  EXPECT_EQ(0, std::memcmp(copy.Bits() + copy.Pitch(), photo.Bits() + photo.Pitch(), 1200));

  DibImage palette;
  ASSERT_TRUE(palette.Create(4, 2, 8));
  RgbQuad entries[256];
  // Blue rises and green falls with the index, so entry 200 must come back as 200 and 55; a
  // shifted or swapped table would not match.
  for (int i = 0; i < 256; ++i) entries[i] = RgbQuad{uint8_t(i), uint8_t(255 - i), 7, 0};
  palette.SetColorTable(0, 256, entries);
  palette.Bits()[1] = 42;
  CImgShowBox paletted(palette.Bitmap(), nullptr, {.image = BoxImage::kCopy, .showNow = false});
  RgbQuad copied[256];
  ASSERT_EQ(paletted.image().GetColorTable(0, 256, copied), 256u);
  EXPECT_EQ(copied[200].blue, 200);
  EXPECT_EQ(copied[200].green, 55);
  EXPECT_EQ(paletted.image().Bits()[1], 42);
}

TEST_F(ShowBoxTest, PaintsTheImageUnscaledInABlackFrame) {
  QPointer<CImgShowBox> box = Open();
  const QImage shot = box->grab().toImage();
  // The image's pixel (0, 0) lies at (5, 34) in the box, and its last one, (399, 299), at (404,
  // 333). The one-pixel frame runs just outside, through columns 4 and 405 and rows 33 and 334.
  EXPECT_EQ(shot.pixelColor(5, 34), testing::PatternColor(0, 0));
  EXPECT_EQ(shot.pixelColor(5 + 399, 34 + 299), testing::PatternColor(399, 299));
  EXPECT_EQ(shot.pixelColor(5 + 123, 34 + 45), testing::PatternColor(123, 45));
  for (QPoint frame : {QPoint(4, 33), QPoint(405, 33), QPoint(4, 334), QPoint(405, 334), QPoint(200, 33)})
    EXPECT_EQ(shot.pixelColor(frame), QColor(Qt::black)) << frame.x() << "," << frame.y();
}

struct ReadoutCase {
  QPoint at;
  QString expected;  // empty: cleared
};

class ReadoutTest : public ShowBoxTest, public ::testing::WithParamInterface<ReadoutCase> {};

TEST_P(ReadoutTest, ReadsWhatIsShownUnderThePointer) {
  QPointer<CImgShowBox> box = Open();
  // The label's text before the pointer has moved. A cleared readout is empty instead, so the two
  // cases cannot be confused.
  EXPECT_EQ(Readout(*box), QStringLiteral("Static"));
  MoveTo(*box, GetParam().at.x(), GetParam().at.y());
  EXPECT_EQ(Readout(*box), GetParam().expected);
}

// Builds the expected text from the pattern itself, with coordinates padded to three places: (17,
// 250) reads "[ 17-250]" followed by the colour.
QString PatternReadout(int x, int y) {
  const QColor c = testing::PatternColor(x, y);
  return QString::asprintf("[%3d-%3d] (%d,%d,%d)", x, y, c.red(), c.green(), c.blue());
}

// One pixel left of or above the image clears the readout. The far sides behave differently, as
// the next test shows.
INSTANTIATE_TEST_SUITE_P(Points, ReadoutTest,
                         ::testing::Values(ReadoutCase{{5, 34}, PatternReadout(0, 0)},
                                           ReadoutCase{{5 + 17, 34 + 250}, PatternReadout(17, 250)},
                                           ReadoutCase{{4, 34}, QString()},
                                           ReadoutCase{{5, 33}, QString()}));

TEST_F(ShowBoxTest, ReadoutBeyondTheImageShowsTheBackground) {
  QPointer<CImgShowBox> box = Open();
  // Column 410 - 5 = 405 and row 40 - 34 = 6: past the image's last column, 399, yet still
  // reported, with the window's background as the colour.
  MoveTo(*box, 410, 40);
  const QColor c = box->palette().color(QPalette::Window);
  EXPECT_EQ(Readout(*box), QString::asprintf("[405-  6] (%d,%d,%d)", c.red(), c.green(), c.blue()));
}

// A photograph larger than the screen (the one that opened mostly off it, at (-1219, -2639)) opens
// on the screen's available area, frame included, and is scrolled in the box: the scroll bars
// and the wheel move the view, the readout names the image's own pixel, the buttons and the
// readout stand where they always do.
TEST_F(ShowBoxTest, ALargePhotographOpensOnTheScreenAndScrolls) {
  DibImage large;
  testing::MakePattern(large, 3459, 6044);
  // An ordinary box to compare with: the large one must keep its buttons and readout at the same
  // places.
  QPointer<CImgShowBox> small = Open();
  auto* box = new CImgShowBox(large.Bitmap(), nullptr, {.image = BoxImage::kCopy, .showNow = true, .deleteOnClose = true});
  const QRect area = box->screen()->availableGeometry();
  // For a window pos() includes the frame but size() does not, so the frame's extra width and
  // height are added back.
  const QRect frame(box->pos(), box->size() + (box->frameGeometry().size() - box->geometry().size()));
  EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  const QRect view = box->imageView();
  EXPECT_EQ(view.topLeft(), QPoint(CImgShowBox::kImageX, CImgShowBox::kImageY));
  EXPECT_LT(view.width(), 3459);
  EXPECT_LT(view.height(), 6044);
  for (const int id : {CImgShowBox::kOnTopId, CImgShowBox::kSaveAsId, CImgShowBox::kReadoutId})
    EXPECT_EQ(box->findChild<QWidget*>(QString::number(id))->pos(), small->findChild<QWidget*>(QString::number(id))->pos());

  // Keyed by direction, so two entries mean one visible bar each way; hidden bars are passed over.
  std::map<Qt::Orientation, QScrollBar*> bars;
  for (QScrollBar* bar : box->findChildren<QScrollBar*>())
    if (bar->isVisible()) bars[bar->orientation()] = bar;
  ASSERT_EQ(bars.size(), 2u);
  // At its maximum the bar brings the image's last column to the view's right edge, with no empty
  // space after it.
  EXPECT_EQ(bars[Qt::Horizontal]->maximum(), 3459 - view.width());
  EXPECT_EQ(bars[Qt::Vertical]->maximum(), 6044 - view.height());
  // Down with the wheel, across with the bar; the picture and the readout follow.
  QWheelEvent wheel(QPointF(50, 80), box->mapToGlobal(QPointF(50, 80)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // A delta of -120 is one wheel notch towards the user. How far that scrolls is left open; the
  // check below just wants some movement down.
  QApplication::sendEvent(box, &wheel);
  bars[Qt::Horizontal]->setValue(bars[Qt::Horizontal]->maximum());
  const QPoint from = box->scrolled();
  EXPECT_GT(from.y(), 0);
  EXPECT_EQ(from.x(), 3459 - view.width());
  const QImage shot = box->grab().toImage();
  // Pixel (7, 9) of the view must show the image's pixel at that offset plus the scrolled
  // distance, and the readout below must name the same pixel.
  EXPECT_EQ(shot.pixelColor(view.topLeft() + QPoint(7, 9)), testing::PatternColor(from.x() + 7, from.y() + 9));
  MoveTo(*box, view.x() + 7, view.y() + 9);
  EXPECT_EQ(Readout(*box), PatternReadout(from.x() + 7, from.y() + 9));
}

// The readout shows its whole text, however narrow the image and however wide the font (another
// language's, a larger desktop font): it was cut at the box's edge, "(159,99,9".
struct ReadoutRoomCase {
  const char* name;
  int imageWidth, imageHeight;
  int fontPixels;  // 0: the desktop's own
};

class ReadoutRoomTest : public ShowBoxTest, public ::testing::WithParamInterface<ReadoutRoomCase> {};

TEST_P(ReadoutRoomTest, TheWholeReadoutShows) {
  const ReadoutRoomCase& c = GetParam();
  const QFont desktop = QApplication::font();
  QFont font = desktop;
  if (c.fontPixels > 0) font.setPixelSize(c.fontPixels);
  // The font is set for the whole application before the box is built, so the box is laid out with
  // it. It is put back afterwards, or it would carry over into later tests.
  QApplication::setFont(font);
  DibImage image;
  testing::MakePattern(image, c.imageWidth, c.imageHeight);
  CImgShowBox box(image.Bitmap(), nullptr, {.image = BoxImage::kCopy, .showNow = true});
  QApplication::setFont(desktop);
  auto* readout = box.findChild<QLabel*>(QString::number(CImgShowBox::kReadoutId));
  // The pointer at the image's last pixel and beyond it, where the numbers are longest.
  for (const QPoint at : {box.imageView().bottomRight(), QPoint(box.width() - 1, box.height() - 1)}) {
    MoveTo(box, at.x(), at.y());
    // Two conditions are needed: the text has to fit its label, and the label has to end inside
    // the box. A label wide enough for the text could still run past the window's edge.
    EXPECT_LE(readout->fontMetrics().horizontalAdvance(readout->text()), readout->contentsRect().width())
        << readout->text().toStdString();
    EXPECT_LE(readout->geometry().right(), box.width() - 1) << readout->text().toStdString();
  }
}

// The names become part of the test names, so gtest needs them to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Images, ReadoutRoomTest,
                         ::testing::Values(ReadoutRoomCase{"Narrow", 129, 96, 0}, ReadoutRoomCase{"Tiny", 5, 3, 0},
                                           ReadoutRoomCase{"Wide", 1200, 700, 0},
                                           ReadoutRoomCase{"LargerFont", 129, 96, 22}),
                         [](const auto& info) { return std::string(info.param.name); });

// The filter is a zero-based index into the dialog's entries: 0 for JPEG, 1 for bitmap. It decides
// both the extension and the format written.
struct SaveCase {
  const char* typed;
  int filter;
  const char* written;
  const char* format;
};

class SaveAsTest : public ShowBoxTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveAsTest, AppendsTheEntrysExtensionUnlessTheNameEndsWithIt) {
  const SaveCase& c = GetParam();
  QPointer<CImgShowBox> box = Open();
  prompts.Choose(files.Path(QString::fromLatin1(c.typed)), c.filter);
  box->SaveAs();
  ASSERT_EQ(prompts.lastFilters,
            (std::vector<FileFilter>{{QStringLiteral("Internet JPEG (*.JPG)"), QStringLiteral("*.jpg")},
                                     {QStringLiteral("Windows Bitmap (*.BMP)"), QStringLiteral("*.bmp")}}));
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_TRUE(prompts.questions.empty());
  const QString written = files.Path(QString::fromLatin1(c.written));
  ASSERT_TRUE(QFile::exists(written)) << c.written;
  QImageReader reader(written);
  // Makes the reader judge by the file's bytes, so a file with the right extension but the wrong
  // format is caught.
  reader.setDecideFormatFromContent(true);
  EXPECT_EQ(reader.format(), QByteArray(c.format));
  // JPEG changes colours slightly when it compresses, so exact pixels are compared for bitmaps
  // alone.
  if (c.filter == 1) {
    // A bitmap keeps every pixel.
    const QImage back = reader.read();
    for (QPoint p : {QPoint(0, 0), QPoint(399, 299), QPoint(123, 45)})
      EXPECT_EQ(back.pixelColor(p), testing::PatternColor(p.x(), p.y()));
  }
}

// "y.JPG" stays as typed because the extension is matched without regard to case. "z.jpg" saved as
// a bitmap becomes "z.jpg.bmp": another format's extension counts as part of the name.
INSTANTIATE_TEST_SUITE_P(Names, SaveAsTest,
                         ::testing::Values(SaveCase{"x", 0, "x.jpg", "jpeg"},
                                           SaveCase{"y.JPG", 0, "y.JPG", "jpeg"},
                                           SaveCase{"z.jpg", 1, "z.jpg.bmp", "bmp"},
                                           SaveCase{"w", 1, "w.bmp", "bmp"}));

TEST_F(ShowBoxTest, AsksBeforeReplacingTheFileActuallyWritten) {
  QPointer<CImgShowBox> box = Open();
  QFile existing(files.Path("old.bmp"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("keep");
  existing.close();

  prompts.answer = false;
  prompts.Choose(files.Path("old"), 1);  // typed without its extension
  box->SaveAs();
  ASSERT_EQ(prompts.questions.size(), 1u);
  EXPECT_TRUE(prompts.questions[0].startsWith(files.Path("old.bmp")));
  // Still the four bytes of "keep": after a no, the file is left as it was.
  EXPECT_EQ(QFileInfo(files.Path("old.bmp")).size(), 4);

  prompts.answer = true;
  prompts.Choose(files.Path("old"), 1);
  box->SaveAs();
  EXPECT_EQ(prompts.questions.size(), 2u);
  // The pixels alone take 360000 bytes and the headers come on top, so a complete bitmap is larger
  // than that.
  EXPECT_GT(QFileInfo(files.Path("old.bmp")).size(), 400 * 300 * 3);
}

TEST_F(ShowBoxTest, CancelledSaveWritesNothing) {
  QPointer<CImgShowBox> box = Open();
  box->SaveAs();
  EXPECT_EQ(prompts.dialogs, 1);
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ShowBoxTest, FailedSaveShowsTheSystemsText) {
  QPointer<CImgShowBox> box = Open();
  // The parent folders do not exist, so creating the file fails with ENOENT, and the message has
  // to be the system's own text for that error.
  prompts.Choose(files.Path("missing/folder/x"), 0);
  box->SaveAs();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], QString::fromLocal8Bit(std::strerror(ENOENT)));
}

TEST_F(ShowBoxTest, EmptyBoxHasNoImageToSave) {
  // A null bitmap is allowed and gives a box of size 0 x 0 with pitch 0. SaveAs then reports
  // before any dialog opens, and moving the pointer leaves the readout untouched.
  CImgShowBox box(nullptr, nullptr, {.image = BoxImage::kCopy, .showNow = false});
  EXPECT_EQ(box.windowTitle(), QStringLiteral(" - [  0X  0] Image Pitch:(0) -"));
  box.SaveAs();
  EXPECT_EQ(prompts.dialogs, 0);
  EXPECT_EQ(prompts.messages, std::vector<QString>{QStringLiteral("No image loaded")});
  MoveTo(box, 10, 40);
  EXPECT_EQ(Readout(box), QStringLiteral("Static"));
}

TEST_F(ShowBoxTest, TakesTheBitmapOverWithoutCopy) {
  // Detach makes photo give the bitmap up, so the box becomes its one owner; had photo kept it,
  // two objects would hold the same handle.
  BitmapHandle handed = photo.Detach();
  CImgShowBox box(handed, nullptr, {.image = BoxImage::kTakeOver, .showNow = false});
  EXPECT_EQ(box.image().Bitmap(), handed);
}

TEST_F(ShowBoxTest, EnterKeepsTheBoxOpen) {
  QPointer<CImgShowBox> box = Open();
  // Return and the keypad's Enter are separate keys in Qt, so both are tried. Settle comes before
  // the check so that a deletion already requested would show.
  QTest::keyClick(box.data(), Qt::Key_Return);
  QTest::keyClick(box.data(), Qt::Key_Enter);
  Settle();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isVisible());
}

TEST_F(ShowBoxTest, EscapeClosesAndDeletesTheBox) {
  QPointer<CImgShowBox> box = Open();
  QTest::keyClick(box.data(), Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(box);
}

TEST_F(ShowBoxTest, RightClickClosesAndDeletesTheBox) {
  QPointer<CImgShowBox> box = Open();
  QTest::mouseClick(box.data(), Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
  Settle();
  EXPECT_FALSE(box);
}

TEST_F(ShowBoxTest, OnTopTogglesOnlyTheZOrder) {
  QPointer<CImgShowBox> box = Open();
  auto* onTop = box->findChild<QPushButton*>(QString::number(CImgShowBox::kOnTopId));
  ASSERT_NE(onTop, nullptr);
  const QRect before = box->geometry();
  onTop->click();
  EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
  // Qt hides a window when its flags change, so the box has to show itself again, and at the same
  // place, which the geometry check covers.
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->geometry(), before);
  onTop->click();
  EXPECT_FALSE(box->windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace
}  // namespace orvane
