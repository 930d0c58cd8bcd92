// The whole simulator in one process: the device window loads the page from
// a folder, the page creates the registered control, and clicks on the page's
// keys reach the device.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSet>
#include <QTimer>
#include <functional>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include "host/control_library.h"
#include "host/device_outline.h"
#include "host/page_bridge.h"
#include "host/startup.h"
#include "host/trovik_dlg.h"
#include "host/window_scale.h"
#include "host/workbench.h"

namespace orvane {
namespace {

class DeviceWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A private class registry.
    qputenv("XDG_DATA_HOME", m_registry.path().toLocal8Bit());
    static ControlLibrary library;
    ASSERT_EQ(LoadAndRegister(library, QStringLiteral("libVarnock.so")).message, QString());
  }

  // Clicks the page's key for `code`, as the user would.
  void Click(CTrovikDlg& dlg, const QString& code) {
    bool finished = false;
    dlg.view()->page()->runJavaScript(
        QStringLiteral("document.querySelector('[data-key=\"%1\"]').click(); true").arg(code),
        [&](const QVariant&) { finished = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
  }

  static QPlainTextEdit* Find(QWidget* control, const char* name) {
    return control ? control->findChild<QPlainTextEdit*>(QString::fromLatin1(name)) : nullptr;
  }

  // Shows the window and waits for the page's device; its screen, which takes the keyboard's keys.
  static QPlainTextEdit* ShowScreen(CTrovikDlg& dlg) {
    dlg.show();
    const auto control = [&] { return dlg.bridge()->ControlWidget(0); };
    if (!QTest::qWaitFor([&] { return control() && control()->isVisible(); }, 30000)) return nullptr;
    return Find(control(), "Screen");
  }

  static inline QTemporaryDir m_registry;
};

TEST_F(DeviceWindow, TypesChineseThroughThePage) {
  QElapsedTimer startup;
  startup.start();
  CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
  QSignalSpy loaded(&dlg, &CTrovikDlg::pageLoaded);
  dlg.show();
  ASSERT_TRUE(loaded.wait(30000));
  EXPECT_TRUE(loaded.first().first().toBool());
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Orvane Keys"));
  EXPECT_EQ(dlg.size(), QSize(486, 419));
  EXPECT_EQ(dlg.mask(), DeviceOutlineRegion());

  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.bridge()->ControlWidget(0) && dlg.bridge()->ControlWidget(0)->isVisible(); }, 10000));
  QWidget* control = dlg.bridge()->ControlWidget(0);
  RecordProperty("startup_ms_to_page_with_device", static_cast<int>(startup.elapsed()));
  std::printf("device window with page and control after %lld ms\n", static_cast<long long>(startup.elapsed()));
  QPlainTextEdit* screen = Find(control, "Screen");
  QPlainTextEdit* status = Find(control, "StatusLine");
  ASSERT_TRUE(screen && status);
  EXPECT_EQ(status->toPlainText(), QStringLiteral("　英文小写: <就绪>"));

  for (const char* key : {"H", "I", "@", "Z", "H", "O", "N", "G", "1"}) Click(dlg, QString::fromLatin1(key));
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen->toPlainText().size() == 3; }, 5000));
  EXPECT_EQ(screen->toPlainText(), QStringLiteral("hi中"));
  EXPECT_TRUE(status->toPlainText().startsWith(QStringLiteral("　汉语全拼:      |1")));

  // The control lies exactly over its element.
  QVariant box;
  bool finished = false;
  dlg.view()->page()->runJavaScript(
      QStringLiteral("(function(){var r=document.getElementById('device').getBoundingClientRect();"
                     "return [r.left,r.top,r.width,r.height];})()"),
      [&](const QVariant& v) {
        box = v;
        finished = true;
      });
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
  const QVariantList r = box.toList();
  ASSERT_EQ(r.size(), 4);
  EXPECT_EQ(control->geometry(), QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()));

  // Until the page paints, the view shows the page's own background, not a white outline.
  QVariant background;
  finished = false;
  dlg.view()->page()->runJavaScript(QStringLiteral("getComputedStyle(document.body).backgroundColor"),
                                    [&](const QVariant& v) {
                                      background = v;
                                      finished = true;
                                    });
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
  const QColor page = dlg.view()->page()->backgroundColor();
  EXPECT_EQ(background.toString(),
            QStringLiteral("rgb(%1, %2, %3)").arg(page.red()).arg(page.green()).arg(page.blue()));

  Click(dlg, QStringLiteral("="));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }, 5000));
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

// The bridge places a control as soon as the parser inserts its element; a stylesheet read after the
// element, which moves it without resizing it, must still take the control along.
TEST_F(DeviceWindow, AControlFollowsItsElementWhenALateStylesheetMovesIt) {
  QTemporaryDir folder;
  const auto write = [&](const QString& name, const QByteArray& text) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  write(QStringLiteral("late.css"), "#device { left: 40px; top: 60px; }\n");
  write(QStringLiteral("page.htm"),
        "<!DOCTYPE html><html><body>"
        "<object id=\"device\" classid=\"clsid:2A320665-EF5B-458B-9A4C-6E29D8C3DAB3\" "
        "style=\"position:absolute;width:422px;height:162px\"></object>"
        "<link rel=\"stylesheet\" href=\"late.css\"></body></html>\n");
  CTrovikDlg dlg(folder.filePath(QStringLiteral("page.htm")));
  QSignalSpy loaded(&dlg, &CTrovikDlg::pageLoaded);
  dlg.show();
  ASSERT_TRUE(loaded.wait(30000));
  const QRect styled(40, 60, 422, 162);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return dlg.bridge()->ControlWidget(0) && dlg.bridge()->ControlWidget(0)->geometry() == styled; }, 5000));
}

TEST_F(DeviceWindow, TheKeyboardPressesTheDeviceKeysAndEnterAndEscKeepTheWindow) {
  CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
  QPlainTextEdit* screen = ShowScreen(dlg);
  ASSERT_NE(screen, nullptr);
  // Keys reach whichever widget has the focus; the device's screen takes it on its own.
  QTest::keyClicks(screen, QStringLiteral("Hi 2"));
  QTest::keyClick(screen, Qt::Key_Backspace);
  QTest::keyClick(screen, Qt::Key_Return);
  QTest::keyClick(dlg.view()->focusProxy() ? dlg.view()->focusProxy() : dlg.view(), Qt::Key_K);
  EXPECT_EQ(screen->toPlainText(), QStringLiteral("hi \nk"));
  EXPECT_TRUE(dlg.isVisible());
  // Esc is what people press to dismiss things: it must not end the device and its text.
  QTest::keyClick(screen, Qt::Key_Escape);
  QTest::keyClick(dlg.view()->focusProxy() ? dlg.view()->focusProxy() : dlg.view(), Qt::Key_Escape);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(screen->toPlainText(), QStringLiteral("hi \nk"));
}

// The rectangle of the page's element `id`, in CSS pixels of the page's viewport, and the
// viewport's width.
QRectF PageRect(CTrovikDlg& dlg, const char* id, double* viewportWidth = nullptr) {
  QVariantList r;
  bool finished = false;
  dlg.view()->page()->runJavaScript(
      QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                     "return [r.left,r.top,r.width,r.height,window.innerWidth];})()")
          .arg(QString::fromLatin1(id)),
      [&](const QVariant& v) {
        r = v.toList();
        finished = true;
      });
  if (!QTest::qWaitFor([&] { return finished; }, 5000) || r.size() != 5) return QRectF();
  if (viewportWidth) *viewportWidth = r[4].toDouble();
  return QRectF(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble());
}

QRect Scaled(const QRectF& r, double factor) {
  return QRect(qRound(r.x() * factor), qRound(r.y() * factor), qRound(r.width() * factor), qRound(r.height() * factor));
}

// At each scale the window, its outline, the page and the device's control grow together: the
// control lies over its element inside the bezel, its screen's font at the larger pixel size, and
// the keyboard types on it. Ctrl+plus, Ctrl+minus and Ctrl+0 step through the scales.
TEST_F(DeviceWindow, AtEachScaleTheControlStaysInItsBezelAndTakesKeys) {
  CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
  QPlainTextEdit* screen = ShowScreen(dlg);
  ASSERT_NE(screen, nullptr);
  QWidget* control = dlg.bridge()->ControlWidget(0);
  const QRectF bezel = PageRect(dlg, "bezel");
  ASSERT_FALSE(bezel.isEmpty());
  for (const int percent : {200, 150, 300, 100}) {
    SCOPED_TRACE(percent);
    const double factor = percent / 100.0;
    ASSERT_TRUE(dlg.scale()->Set(percent));
    EXPECT_EQ(dlg.size(), QSize(qRound(CTrovikDlg::kWidth * factor), qRound(CTrovikDlg::kHeight * factor)));
    EXPECT_EQ(dlg.mask(), DeviceOutlineRegion(factor));
    // The page is drawn zoomed, its layout unchanged: its viewport is still the device's width.
    double viewport = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return PageRect(dlg, "device", &viewport).isValid() && qRound(viewport) == CTrovikDlg::kWidth; }, 5000))
        << viewport;
    const QRectF element = PageRect(dlg, "device");
    EXPECT_EQ(control->geometry(), Scaled(element, factor));
    EXPECT_TRUE(Scaled(bezel, factor).contains(control->geometry()));
    EXPECT_EQ(screen->font().pixelSize(), qRound(13 * factor));
  }
  ASSERT_TRUE(dlg.scale()->Set(200));
  screen->clear();
  QTest::keyClicks(screen, QStringLiteral("hi"));
  EXPECT_EQ(dlg.bridge()->device()->ScreenText(), QStringLiteral("hi"));

  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  const struct {
    QKeyCombination keys;
    int percent;
  } steps[] = {{Qt::CTRL | Qt::Key_Minus, 150}, {Qt::CTRL | Qt::Key_Minus, 100}, {Qt::CTRL | Qt::Key_Minus, 100},
               {Qt::CTRL | Qt::Key_Equal, 150}, {Qt::CTRL | Qt::Key_Plus, 200},  {Qt::CTRL | Qt::Key_Plus, 300},
               {Qt::CTRL | Qt::Key_Plus, 300},  {Qt::CTRL | Qt::Key_0, 100}};
  for (const auto& step : steps) {
    QTest::keyClick(screen, step.keys.key(), step.keys.keyboardModifiers());
    EXPECT_EQ(dlg.scale()->percent(), step.percent);
  }
  EXPECT_EQ(dlg.size(), QSize(CTrovikDlg::kWidth, CTrovikDlg::kHeight));
  EXPECT_EQ(dlg.bridge()->device()->ScreenText(), QStringLiteral("hi"));
}

// The window menu as it opens from a right click at `widget`: every entry's text (a submenu's
// after its own) with the letter Alt picks, separators left out; closed again at once.
QStringList MenuFromRightClick(QWidget* widget) {
  QStringList entries;
  const std::function<void(QMenu*)> read = [&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      entries << action->text();
      if (action->menu()) read(action->menu());
    }
  };
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    poll.stop();
    read(menu);
    menu->close();
  });
  poll.start(10);
  QTimer::singleShot(10000, &poll, &QTimer::stop);
  const QPoint at(10, 6);
  QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &request);
  if (!QTest::qWaitFor([&] { return !poll.isActive(); }, 10000)) return {};
  return entries;
}

// A right click on the device's screen or status line opens the window menu, as anywhere else on
// the device; within each menu every entry has a letter of its own, also while keys are recorded.
TEST_F(DeviceWindow, ARightClickOnTheScreenOpensTheWindowMenuOneLetterAnEntry) {
  CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
  QPlainTextEdit* screen = ShowScreen(dlg);
  ASSERT_NE(screen, nullptr);
  QPlainTextEdit* status = Find(dlg.bridge()->ControlWidget(0), "StatusLine");
  QTemporaryDir folder;
  for (const bool recording : {false, true}) {
    if (recording) {
      ASSERT_TRUE(dlg.workbench()->StartRecording(folder.filePath(QStringLiteral("a.keys"))));
    }
    for (QPlainTextEdit* text : {screen, status}) {
      const QStringList entries = MenuFromRightClick(text->viewport());
      ASSERT_FALSE(entries.isEmpty()) << text->objectName().toStdString();
      EXPECT_TRUE(entries.first().startsWith(QStringLiteral("&About Orvane"))) << entries.first().toStdString();
      EXPECT_TRUE(entries.contains(QStringLiteral("&Window scale")));
      // Letters are unique within the top menu and within the scale's submenu.
      const qsizetype scaleAt = entries.indexOf(QStringLiteral("&Window scale"));
      for (const QStringList& menu : {entries.mid(0, scaleAt + 1) + entries.mid(scaleAt + 7), entries.mid(scaleAt + 1, 6)}) {
        QSet<QKeySequence> letters;
        for (const QString& entry : menu) {
          const QKeySequence letter = QKeySequence::mnemonic(entry);
          EXPECT_FALSE(letter.isEmpty()) << entry.toStdString();
          EXPECT_FALSE(letters.contains(letter)) << entry.toStdString() << " shares its letter";
          letters.insert(letter);
        }
      }
    }
  }
  dlg.workbench()->StopRecording();
}

// Enter asks the device what it is doing, through the control's interface, before it presses
// anything: while pinyin is composed it presses nothing, with a list open it closes it and ends the
// line, and in the cursor menu it ends the line where the arrows left the caret.
TEST_F(DeviceWindow, EnterEndsTheLineInEachStateWithoutDeletingAnything) {
  CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
  QPlainTextEdit* screen = ShowScreen(dlg);
  ASSERT_NE(screen, nullptr);
  DeviceClient* device = dlg.bridge()->device();
  QTest::keyClicks(screen, QStringLiteral("wo"));
  QTest::keyClick(screen, Qt::Key_Return);
  Click(dlg, QStringLiteral("@"));  // pinyin
  QTest::keyClicks(screen, QStringLiteral("ni"));
  ASSERT_EQ(device->InputState().composition, QStringLiteral("ni"));
  QTest::keyClick(screen, Qt::Key_Return);  // the letters wait for their choice
  EXPECT_EQ(device->InputState().composition, QStringLiteral("ni"));
  QTest::keyClick(screen, Qt::Key_1);  // 你, and the list of what may follow it
  ASSERT_EQ(device->InputState().menu, DeviceInputState::Menu::kCandidates);
  QTest::keyClick(screen, Qt::Key_Return);
  EXPECT_EQ(device->ScreenText(), QStringLiteral("wo\r\n你\r\n"));
  Click(dlg, QStringLiteral("#"));
  Click(dlg, QStringLiteral("#"));  // the cursor menu
  QTest::keyClick(screen, Qt::Key_Up);
  QTest::keyClick(screen, Qt::Key_Up);     // the first line's start
  QTest::keyClick(screen, Qt::Key_Right);  // after its w
  QTest::keyClick(screen, Qt::Key_Return);
  EXPECT_EQ(device->ScreenText(), QStringLiteral("w\r\no\r\n你\r\n"));
  EXPECT_EQ(device->InputState().menu, DeviceInputState::Menu::kNone);
  // Outside the menus the arrows press nothing (they used to type l, m, a space or switch modes).
  QTest::keyClick(screen, Qt::Key_Left);
  QTest::keyClick(screen, Qt::Key_Down);
  EXPECT_EQ(device->ScreenText(), QStringLiteral("w\r\no\r\n你\r\n"));
  EXPECT_TRUE(device->InputState().pinyin);
}

TEST_F(DeviceWindow, MissingPageShowsTheBrowsersErrorPage) {
  QTemporaryDir empty;
  CTrovikDlg dlg(empty.filePath(QStringLiteral("htmls/main.htm")));
  QSignalSpy loaded(&dlg, &CTrovikDlg::pageLoaded);
  dlg.show();
  ASSERT_TRUE(loaded.wait(30000));
  EXPECT_FALSE(loaded.first().first().toBool());
  EXPECT_EQ(dlg.bridge()->ControlWidget(0), nullptr);
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
