// The whole simulator in one process: the device window loads the page from
// a folder, the page creates the registered control, and clicks on the page's
// keys reach the device.
#include <QApplication>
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

TEST_F(DeviceWindow, TheKeyboardPressesTheDeviceKeysAndEnterKeepsTheWindow) {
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
  QTest::keyClick(screen, Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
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
