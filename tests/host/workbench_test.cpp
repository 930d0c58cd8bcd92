// The workbench at the real device window: a session recorded from clicks on the page's keys
// replays headless (`orvane keys --script`) and in the window to the same screen and status line;
// a dropped file opens in its pane exactly as if chosen in the pane's dialog; the window's picture
// and the screen's text are what the window shows.
#include "host/workbench.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/control_library.h"
#include "host/page_bridge.h"
#include "host/startup.h"
#include "host/trovik_dlg.h"
#include "tests/cli/orvane_run.h"
#include "tests/support/fifo.h"
#include "tests/support/scripted_prompts.h"
#include "textentry/key_script.h"

namespace orvane {
namespace {

// English, pinyin with a candidate chosen, the punctuation list, then the main menu left open.
const std::vector<std::string> kSession = {"H", "I", "@", "N", "I", "H", "A", "O", "1", "#", "3", "2", "#", "@"};

struct DeviceText {
  QString screen;
  QString status;
};

class WorkbenchWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qputenv("XDG_DATA_HOME", m_registry.path().toLocal8Bit());
    static ControlLibrary library;
    ASSERT_EQ(LoadAndRegister(library, QStringLiteral("libVarnock.so")).message, QString());
  }

  // Shows the window and waits for the page's device.
  static QWidget* Open(CTrovikDlg& dlg) {
    QSignalSpy loaded(&dlg, &CTrovikDlg::pageLoaded);
    dlg.show();
    if (!loaded.wait(30000)) return nullptr;
    const bool shown = QTest::qWaitFor(
        [&] { return dlg.bridge()->ControlWidget(0) && dlg.bridge()->ControlWidget(0)->isVisible(); }, 10000);
    return shown ? dlg.bridge()->ControlWidget(0) : nullptr;
  }

  // Clicks the page's keys as the user would, and waits until the device has them all.
  static void Click(CTrovikDlg& dlg, const std::vector<std::string>& keys) {
    QSignalSpy sent(dlg.bridge(), &PageBridge::keySent);
    for (const std::string& key : keys)
      dlg.view()->page()->runJavaScript(
          QStringLiteral("document.querySelector('[data-key=\"%1\"]').click()").arg(QString::fromStdString(key)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent.size() == static_cast<qsizetype>(keys.size()); }, 10000))
        << sent.size() << " of " << keys.size() << " keys arrived";
  }

  static DeviceText Shown(QWidget* control) {
    return {control->findChild<QPlainTextEdit*>(QStringLiteral("Screen"))->toPlainText(),
            control->findChild<QPlainTextEdit*>(QStringLiteral("StatusLine"))->toPlainText()};
  }

  // The last state `orvane keys --script` prints for a script.
  static DeviceText Headless(const QString& script) {
    const testing::CommandRun run = testing::RunOrvane("keys --script '" + script.toStdString() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject last = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    QString screen = last.value(QStringLiteral("screen")).toString();
    screen.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return {screen, last.value(QStringLiteral("status")).toString()};
  }

  // Drops the files on the window as the window system hands a drop over.
  static void Drop(CTrovikDlg& dlg, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDropEvent drop(QPointF(200, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.windowHandle(), &drop);
    EXPECT_TRUE(drop.isAccepted());
  }

  static QString Write(const QTemporaryDir& folder, const char* name, const QByteArray& bytes) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
  }

  static inline QTemporaryDir m_registry;
};

TEST_F(WorkbenchWindow, RecordedClicksReplayHeadlessAndInTheWindowToTheSameDevice) {
  QTemporaryDir folder;
  const QString script = folder.filePath(QStringLiteral("session.keys"));
  DeviceText recorded;
  {
    CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
    QWidget* control = Open(dlg);
    ASSERT_TRUE(control);
    ASSERT_TRUE(dlg.workbench()->StartRecording(script));
    Click(dlg, kSession);
    dlg.workbench()->StopRecording();
    recorded = Shown(control);
  }
  ASSERT_FALSE(recorded.screen.isEmpty());

  std::vector<std::string> keys;
  KeyScriptError error;
  ASSERT_TRUE(ReadKeyScript(QFile::encodeName(script).toStdString(), keys, error)) << error.message;
  EXPECT_EQ(keys, kSession);

  const DeviceText headless = Headless(script);
  EXPECT_EQ(headless.screen, recorded.screen);
  EXPECT_EQ(headless.status, recorded.status);

  CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
  QWidget* control = Open(dlg);
  ASSERT_TRUE(control);
  QSignalSpy finished(&dlg.workbench()->player(), &KeyPlayer::finished);
  ASSERT_TRUE(dlg.workbench()->Replay(script, kReplayPaces[0].intervalMs));
  ASSERT_TRUE(finished.wait(10000));
  const DeviceText replayed = Shown(control);
  EXPECT_EQ(replayed.screen, recorded.screen);
  EXPECT_EQ(replayed.status, recorded.status);
}

TEST_F(WorkbenchWindow, ReplayedKeysShowPressedOnThePage) {
  QTemporaryDir folder;
  CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
  ASSERT_TRUE(Open(dlg));
  const ReplayPace& slowest = std::end(kReplayPaces)[-1];
  ASSERT_TRUE(dlg.workbench()->Replay(Write(folder, "two.keys", "Q\nW\n"), slowest.intervalMs));
  // Asked after the key went (the page runs the host's scripts in order), while it still shows.
  QVariant lit;
  bool answered = false;
  dlg.view()->page()->runJavaScript(
      QStringLiteral("Array.from(document.querySelectorAll('.key.down')).map(function (b) { return b.dataset.key; })"),
      [&](const QVariant& v) {
        lit = v;
        answered = true;
      });
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
  EXPECT_EQ(lit.toStringList(), QStringList{QStringLiteral("Q")});

  // The menu offers to stop, and stopping keeps the second key from going.
  QSignalSpy finished(&dlg.workbench()->player(), &KeyPlayer::finished);
  QSignalSpy sent(dlg.bridge(), &PageBridge::keySent);
  QMenu menu;
  dlg.workbench()->AddActions(&menu);
  QAction* stop = nullptr;
  for (QAction* action : menu.actions())
    if (action->text().remove(u'&') == QStringLiteral("Stop replaying")) stop = action;
  ASSERT_TRUE(stop);
  stop->trigger();
  EXPECT_EQ(finished.size(), 1);
  EXPECT_FALSE(dlg.workbench()->player().playing());
  QTest::qWait(slowest.intervalMs + 200);
  EXPECT_EQ(sent.size(), 0);
}

TEST_F(WorkbenchWindow, MenuEntriesSayWhatTheyWillDo) {
  QTemporaryDir folder;
  CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
  ASSERT_TRUE(Open(dlg));
  const auto entries = [&] {
    QMenu menu;
    dlg.workbench()->AddActions(&menu);
    QStringList texts;
    for (QAction* action : menu.actions())
      if (!action->isSeparator()) texts << action->text().remove(u'&');
    return texts;
  };
  const QStringList idle = {QStringLiteral("Record keys…"), QStringLiteral("Replay keys…"),
                            QStringLiteral("Save screenshot…"), QStringLiteral("Copy screen text")};
  EXPECT_EQ(entries(), idle);
  ASSERT_TRUE(dlg.workbench()->StartRecording(folder.filePath(QStringLiteral("a.keys"))));
  EXPECT_EQ(entries().first(), QStringLiteral("Stop recording"));
  dlg.workbench()->StopRecording();
  EXPECT_EQ(entries(), idle);

  // A script that does not read is refused with its line, and nothing plays.
  testing::ScriptedPrompts prompts;
  EXPECT_FALSE(dlg.workbench()->Replay(Write(folder, "bad.keys", "A\nHELLO\n"), kReplayPaces[0].intervalMs));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("bad.keys, line 2"))) << prompts.messages[0].toStdString();
  EXPECT_FALSE(dlg.workbench()->player().playing());
  // A FIFO is refused at once, saying what it is; the window would wait on it for ever.
  const QString fifo = folder.filePath(QStringLiteral("fifo.keys"));
  testing::MakeFifo(QFile::encodeName(fifo).toStdString());
  EXPECT_FALSE(dlg.workbench()->Replay(fifo, kReplayPaces[0].intervalMs));
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[1], QStringLiteral("Cannot read the key script %1: not a regular file (a FIFO).").arg(fifo));
  EXPECT_FALSE(dlg.workbench()->player().playing());
}

TEST_F(WorkbenchWindow, DroppedFilesOpenInTheirPaneAsIfChosenThere) {
  QTemporaryDir folder;
  CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
  QWidget* control = Open(dlg);
  ASSERT_TRUE(control);
  testing::ScriptedPrompts prompts;

  // Refused by the window, with a message; the device never hears of it.
  Drop(dlg, {QUrl::fromLocalFile(Write(folder, "notes.txt", "just some words\n"))});
  ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.messages.size() == 1; }, 5000));
  EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("notes.txt")));

  // A damaged recording: the voice pane's own check, word for word as when chosen in its dialog.
  const QString damaged = Write(folder, "word.wav", QByteArray("RIFF") + QByteArray(4, '\0') + "WAVEjunk");
  prompts.Choose(damaged);
  Click(dlg, {"$V"});
  ASSERT_EQ(prompts.messages.size(), 2u);
  Drop(dlg, {QUrl::fromLocalFile(damaged)});
  ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.messages.size() == 3; }, 5000));
  EXPECT_EQ(prompts.messages[2], prompts.messages[1]);

  // A photograph: the face pane shows it, without a file dialog.
  QImage photo(160, 120, QImage::Format_RGB32);
  photo.fill(QColor(200, 150, 120));
  const QString photoPath = folder.filePath(QStringLiteral("photo.bmp"));
  ASSERT_TRUE(photo.save(photoPath, "BMP"));
  QWidget* facePane = control->findChild<QWidget*>(QStringLiteral("FacePane"));
  ASSERT_TRUE(facePane);
  Drop(dlg, {QUrl::fromLocalFile(photoPath)});
  EXPECT_TRUE(QTest::qWaitFor([&] { return facePane->isVisible(); }, 5000));
  EXPECT_EQ(prompts.messages.size(), 3u) << prompts.messages.back().toStdString();
  // Only the click on 语音 asked for a file.
  EXPECT_EQ(prompts.dialogs, 1);
}

TEST_F(WorkbenchWindow, PictureAndTextAreWhatTheWindowShows) {
  CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
  QWidget* control = Open(dlg);
  ASSERT_TRUE(control);
  Click(dlg, {"H", "I", "@", "Z", "H", "O", "N", "G", "1"});

  dlg.workbench()->CopyScreenText();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hi中"));
  EXPECT_EQ(QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")), QByteArray("hi\xE4\xB8\xAD"));

  const QImage shot = dlg.workbench()->GrabWindow().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(shot.size(), dlg.size());
  // Outside the device's outline the picture is clear.
  EXPECT_EQ(qAlpha(shot.pixel(0, 0)), 0);
  // The device's screen in the picture is the control as it paints itself.
  const QRect area(control->mapTo(&dlg, QPoint(0, 0)), control->size());
  const QImage own = control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_TRUE(shot.copy(area) == own);
  // The page is in it too: the keypad below the screen is drawn, not one flat colour.
  QSet<QRgb> colours;
  for (int y = 250; y < 400; y += 3)
    for (int x = 30; x < 460; x += 3) colours.insert(shot.pixel(x, y));
  EXPECT_GT(colours.size(), 20);
}

}  // namespace
}  // namespace orvane
