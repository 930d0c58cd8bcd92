#include "control/orvane_ctrl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "codepage/gbk.h"

namespace orvane {
namespace {

std::string Utf8(const CScreen* s) { return gbk::ToUtf8(s->buffer().text()); }

// A pane whose command the user always cancels.
class DecliningPane : public CPane {
 public:
  bool RunCommand(const std::optional<std::string>&) override { return false; }
};

struct Shown {
  Shown() {
    ctrl.SetPane(Pane::kFace, new DecliningPane);
    ctrl.SetPane(Pane::kVoice, new DecliningPane);
    ctrl.resize(300, 200);
    ctrl.show();
    QApplication::processEvents();
  }
  COrvaneCtrl ctrl;
};

TEST(OrvaneCtrl, LaysOutScreenPanesSeparatorAndStatusLine) {
  Shown s;
  for (QWidget* w : {static_cast<QWidget*>(s.ctrl.screen()), static_cast<QWidget*>(s.ctrl.facePane()),
                     static_cast<QWidget*>(s.ctrl.voicePane())})
    EXPECT_EQ(w->geometry(), QRect(0, 0, 300, 183)) << w->objectName().toStdString();
  EXPECT_EQ(s.ctrl.separatorY(), 184);
  EXPECT_EQ(s.ctrl.statusLine()->geometry(), QRect(0, 186, 300, 14));
  EXPECT_TRUE(s.ctrl.facePane()->isHidden());
  EXPECT_TRUE(s.ctrl.voicePane()->isHidden());
}

// At each scale a host draws the device at, the device lays itself out at that size: the
// screen's font at the larger pixel size, the status line, the gap with its separator in the
// middle, the screen and the panes above them, the panes told the scale.
struct ScaleCase {
  int percent;
  int fontPixels;
  int statusHeight;
  int screenHeight;  // the widget's height less the status line and the gap
  int separatorY;
  int separatorWidth;
};

class OrvaneCtrlScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(OrvaneCtrlScale, LaysTheDeviceOutAtTheScale) {
  const ScaleCase& c = GetParam();
  const double scale = c.percent / 100.0;
  Shown s;
  s.ctrl.SetScale(scale);
  s.ctrl.resize(static_cast<int>(422 * scale), static_cast<int>(162 * scale));
  const int width = s.ctrl.width();
  const int height = s.ctrl.height();
  for (const CScreen* text : {s.ctrl.screen(), s.ctrl.statusLine()})
    EXPECT_EQ(text->font().pixelSize(), c.fontPixels) << text->objectName().toStdString();
  EXPECT_EQ(s.ctrl.statusLine()->geometry(), QRect(0, height - c.statusHeight, width, c.statusHeight));
  EXPECT_EQ(s.ctrl.separatorY(), c.separatorY);
  for (QWidget* w : {static_cast<QWidget*>(s.ctrl.screen()), static_cast<QWidget*>(s.ctrl.facePane()),
                     static_cast<QWidget*>(s.ctrl.voicePane())})
    EXPECT_EQ(w->geometry(), QRect(0, 0, width, c.screenHeight)) << w->objectName().toStdString();
  EXPECT_EQ(s.ctrl.facePane()->scale(), scale);
  // The separator, in the device's text colour, is as thick as one of its pixels.
  const QImage shot = s.ctrl.grab().toImage();
  const QRgb line = s.ctrl.palette().color(QPalette::WindowText).rgb();
  for (int y = c.separatorY - 1; y <= c.separatorY + c.separatorWidth; ++y) {
    const bool inLine = y >= c.separatorY && y < c.separatorY + c.separatorWidth;
    EXPECT_EQ(shot.pixel(width / 2, y) == line, inLine) << "row " << y;
  }
  // A pane given later takes the scale too.
  s.ctrl.SetPane(Pane::kFace, new DecliningPane);
  EXPECT_EQ(s.ctrl.facePane()->scale(), scale);
}

INSTANTIATE_TEST_SUITE_P(Scales, OrvaneCtrlScale,
                         ::testing::Values(ScaleCase{100, 13, 14, 145, 146, 1}, ScaleCase{150, 20, 21, 217, 219, 2},
                                           ScaleCase{200, 26, 28, 290, 292, 2}, ScaleCase{300, 39, 42, 435, 438, 3}),
                         [](const auto& info) { return std::to_string(info.param.percent); });

// A right click on the screen or the status line is not the edit box's: it goes on to whoever
// holds the device, whose menu opens there as anywhere else on the device.
TEST(OrvaneCtrl, ARightClickOnTheScreenOrStatusLineGoesToTheHolder) {
  class Holder : public QWidget {
   public:
    int menus = 0;

   protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
      ++menus;
      event->accept();
    }
  } holder;
  holder.resize(500, 300);
  auto* ctrl = new COrvaneCtrl(&holder);
  ctrl->setGeometry(30, 20, 422, 162);
  holder.show();
  for (CScreen* text : {ctrl->screen(), ctrl->statusLine()}) {
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), text->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(text->viewport(), &request);
  }
  EXPECT_EQ(holder.menus, 2);
}

TEST(OrvaneCtrl, KeysReachScreenAndStatusLine) {
  Shown s;
  EXPECT_EQ(Utf8(s.ctrl.statusLine()), "　英文小写: <就绪>");
  for (const char* k : {"H", "I", "@", "#", "7"}) s.ctrl.SendKey(k);
  EXPECT_EQ(Utf8(s.ctrl.screen()), "hi。");
  EXPECT_EQ(Utf8(s.ctrl.statusLine()), "　汉语全拼:      |  <就绪>");
  // What the widget shows follows the device text, caret included.
  EXPECT_EQ(s.ctrl.screen()->toPlainText(), QStringLiteral("hi。"));
  EXPECT_EQ(s.ctrl.screen()->textCursor().position(), 3);
}

TEST(OrvaneCtrl, PrintReplacesScreenOnly) {
  Shown s;
  s.ctrl.SendKey("#");
  s.ctrl.SendKey("#");  // cursor-moving menu open
  const std::string status = Utf8(s.ctrl.statusLine());
  s.ctrl.Print(gbk::FromUtf8("第一行\r\n第二行"));
  EXPECT_EQ(s.ctrl.screen()->toPlainText(), QStringLiteral("第一行\n第二行"));
  s.ctrl.Print("");
  EXPECT_EQ(s.ctrl.screen()->toPlainText(), QString());
  EXPECT_EQ(Utf8(s.ctrl.statusLine()), status);
  EXPECT_TRUE(s.ctrl.routerState().m_bMenuOpen);
}

TEST(OrvaneCtrl, PhysicalKeysMouseAndWheelDoNothing) {
  Shown s;
  s.ctrl.SendKey("A");
  CScreen* screen = s.ctrl.screen();
  screen->setFocus();
  QTest::keyClicks(screen, "xyz");
  QTest::keyClick(screen, Qt::Key_Backspace);
  QTest::keyClick(screen, Qt::Key_Left);
  QTest::keyClick(screen, Qt::Key_A, Qt::ControlModifier);
  QTest::mouseDClick(screen->viewport(), Qt::LeftButton);
  QTest::mouseClick(screen->viewport(), Qt::RightButton);
  QWheelEvent wheel(QPointF(5, 5), screen->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(screen->viewport(), &wheel);
  EXPECT_EQ(screen->buffer().text(), "a");
  EXPECT_EQ(screen->toPlainText(), QStringLiteral("a"));
  EXPECT_EQ(screen->textCursor().position(), 1);
  EXPECT_FALSE(screen->textCursor().hasSelection());
  EXPECT_EQ(screen->viewport()->cursor().shape(), Qt::SizeAllCursor);
}

TEST(OrvaneCtrl, DecliningPaneLeavesScreenAndRebuildsStatusLine) {
  Shown s;
  s.ctrl.statusLine()->SetText("stale");
  s.ctrl.SendKey("$F");
  EXPECT_TRUE(s.ctrl.screen()->isVisible());
  EXPECT_TRUE(s.ctrl.facePane()->isHidden());
  EXPECT_FALSE(s.ctrl.routerState().m_bPaneShown);
  EXPECT_EQ(Utf8(s.ctrl.statusLine()), "　英文小写: <就绪>");
}

// A pane whose command succeeds until told to refuse; it notes what was on view while it asked.
class RecordingPane : public CPane {
 public:
  bool RunCommand(const std::optional<std::string>&) override {
    const COrvaneCtrl* ctrl = static_cast<COrvaneCtrl*>(parentWidget());
    screenShownWhileAsking = ctrl->screen()->isVisible();
    panesShownWhileAsking = ctrl->facePane()->isVisible() || ctrl->voicePane()->isVisible();
    return succeed;
  }
  bool succeed = true;
  bool screenShownWhileAsking = false;
  bool panesShownWhileAsking = true;
};

TEST(OrvaneCtrl, ACommandAsksOverTheScreenAndAFailedOneLeavesNoEarlierResult) {
  Shown s;
  auto* face = new RecordingPane;
  auto* voice = new RecordingPane;
  s.ctrl.SetPane(Pane::kFace, face);
  s.ctrl.SetPane(Pane::kVoice, voice);
  s.ctrl.SendKey("$F");
  ASSERT_TRUE(face->isVisible());
  // Face pane on view; the voice command and then the face command again fail.
  for (RecordingPane* pane : {voice, face}) {
    pane->succeed = false;
    s.ctrl.SendKey(pane == voice ? "$V" : "$F");
    EXPECT_TRUE(pane->screenShownWhileAsking);
    EXPECT_FALSE(pane->panesShownWhileAsking);
    EXPECT_TRUE(s.ctrl.screen()->isVisible());
    EXPECT_FALSE(face->isVisible() || voice->isVisible());
    face->succeed = true;
    s.ctrl.SendKey("$F");
  }
}

TEST(OrvaneCtrl, PaneKeysWithoutPanesLeaveTheScreen) {
  COrvaneCtrl ctrl;
  for (const char* key : {"$F", "$V"}) ctrl.SendKey(key);
  EXPECT_FALSE(ctrl.routerState().m_bPaneShown);
  EXPECT_FALSE(ctrl.screen()->isHidden());
}

TEST(OrvaneCtrl, CloseKeyAsksTheWindowToClose) {
  QWidget top;
  auto* ctrl = new COrvaneCtrl(&top);
  ctrl->resize(300, 200);
  top.show();
  QApplication::processEvents();
  QSignalSpy spy(ctrl, &COrvaneCtrl::closeRequested);
  ctrl->SendKey("=");
  EXPECT_EQ(spy.count(), 1);
  EXPECT_FALSE(top.isVisible());
}

}  // namespace
}  // namespace orvane
