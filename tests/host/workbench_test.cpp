// The workbench at the real device window: a session recorded from clicks on the page's keys, with
// the files the panes opened (dropped or chosen in their dialogs), replays headless (`orvane keys
// --script`) and in the window to the same screen and status line; a dropped file opens in its pane
// exactly as if chosen in the pane's dialog; the window's picture and the screen's text are what
// the window shows. The device's own dialogs and messages live in the control library: a person
// at the desk (tests/support/desk_person.h) answers them.
#include "host/workbench.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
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
#include "tests/panes/test_images.h"
#include "tests/support/desk_person.h"
#include "tests/support/fifo.h"
#include "tests/support/scripted_prompts.h"
#include "tests/voice/wave_fixtures.h"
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

  // What the device shows, asked through its interface as the host asks it.
  static DeviceText Shown(CTrovikDlg& dlg) {
    return {dlg.bridge()->device()->ScreenText(), dlg.bridge()->device()->StatusText()};
  }

  // The last state `orvane keys --script` prints for a script.
  static DeviceText Headless(const QString& script) {
    const testing::CommandRun run = testing::RunOrvane("keys --script '" + script.toStdString() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject last = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    return {last.value(QStringLiteral("screen")).toString(), last.value(QStringLiteral("status")).toString()};
  }

  static bool WaitForDetection(CTrovikDlg& dlg) {
    return QTest::qWaitFor([&] { return !dlg.bridge()->device()->DetectionRunning(); }, 30000);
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
    recorded = Shown(dlg);
  }
  ASSERT_FALSE(recorded.screen.isEmpty());

  std::vector<KeyStep> steps;
  KeyScriptError error;
  ASSERT_TRUE(ReadKeyScript(QFile::encodeName(script).toStdString(), steps, error)) << error.message;
  std::vector<std::string> keys;
  for (const KeyStep& step : steps) keys.push_back(step.key);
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
  const DeviceText replayed = Shown(dlg);
  EXPECT_EQ(replayed.screen, recorded.screen);
  EXPECT_EQ(replayed.status, recorded.status);
}

// A new user's trial: H I, a photograph dropped, A B, a recording chosen in the voice pane's dialog,
// C. The panes were on view, so A and C only closed them: the window shows "hib". The recording
// names both files, and replayed headless or in the window it ends at the same screen.
TEST_F(WorkbenchWindow, ATrialWithFilesReplaysHeadlessToTheWindowsScreen) {
  QTemporaryDir folder;
  ASSERT_TRUE(testing::FacePicture(240, 180).save(folder.filePath(QStringLiteral("photo.bmp")), "BMP"));
  const QString wave = Write(folder, "word.wav",
                             QByteArray::fromStdString(testing::Wave16(16000, testing::ToneBurst(16000, 440, 4000, 9000))));
  const QString script = folder.filePath(QStringLiteral("trial.keys"));
  DeviceText window;
  {
    CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
    ASSERT_TRUE(Open(dlg));
    testing::PersonAtTheDesk person;
    ASSERT_TRUE(dlg.workbench()->StartRecording(script));
    Click(dlg, {"H", "I"});
    Drop(dlg, {QUrl::fromLocalFile(folder.filePath(QStringLiteral("photo.bmp")))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.bridge()->device()->InputState().paneShown; }, 5000));
    // The person watches the detection finish before going on.
    ASSERT_TRUE(WaitForDetection(dlg));
    Click(dlg, {"A", "B"});
    person.Choose(wave);
    Click(dlg, {"$V"});
    EXPECT_TRUE(dlg.bridge()->device()->InputState().paneShown);
    Click(dlg, {"C"});
    dlg.workbench()->StopRecording();
    window = Shown(dlg);
    EXPECT_EQ(person.dialogs, 1);
    EXPECT_TRUE(person.messages.empty()) << person.messages.front().toStdString();
  }
  EXPECT_EQ(window.screen, QStringLiteral("hib"));

  QFile file(script);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("\nI\n$F photo.bmp\nA\nB\n$V word.wav\nC\n"))) << text.toStdString();

  const testing::CommandRun run = testing::RunOrvane("keys --trace --script '" + script.toStdString() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QList<QByteArray> lines = QByteArray::fromStdString(run.out).trimmed().split('\n');
  const QJsonObject last = QJsonDocument::fromJson(lines.back()).object();
  EXPECT_EQ(last.value(QStringLiteral("screen")).toString(), window.screen);
  EXPECT_EQ(last.value(QStringLiteral("status")).toString(), window.status);
  // The panes' results are in the lines of the steps that opened their files.
  bool face = false, voice = false;
  for (const QByteArray& line : lines) {
    const QJsonObject step = QJsonDocument::fromJson(line).object();
    face = face || step.value(QStringLiteral("face")).toObject().contains(QStringLiteral("marked"));
    voice = voice || step.value(QStringLiteral("voice")).toObject().contains(QStringLiteral("word"));
  }
  EXPECT_TRUE(face && voice) << run.out;

  CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
  ASSERT_TRUE(Open(dlg));
  testing::PersonAtTheDesk person;
  QSignalSpy finished(&dlg.workbench()->player(), &KeyPlayer::finished);
  ASSERT_TRUE(dlg.workbench()->Replay(script, kReplayPaces[0].intervalMs));
  ASSERT_TRUE(finished.wait(30000));
  EXPECT_EQ(Shown(dlg).screen, window.screen);
  EXPECT_EQ(Shown(dlg).status, window.status);
  EXPECT_EQ(person.dialogs, 0);  // the files came from the script
}

TEST_F(WorkbenchWindow, ReplayedKeysShowPressedOnThePage) {
  QTemporaryDir folder;
  CTrovikDlg dlg(QStringLiteral(ORVANE_SOURCE_DIR "/htmls/main.htm"));
  ASSERT_TRUE(Open(dlg));
  const ReplayPace& slowest = std::end(kReplayPaces)[-1];
  ASSERT_TRUE(dlg.workbench()->Replay(Write(folder, "two.keys", "Q\nW\n"), slowest.intervalMs));
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Orvane Keys – replaying two.keys"));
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
    if (action->text().remove(u'&') == QStringLiteral("Stop replaying two.keys")) stop = action;
  ASSERT_TRUE(stop);
  EXPECT_TRUE(stop->isChecked());
  stop->trigger();
  EXPECT_EQ(finished.size(), 1);
  EXPECT_FALSE(dlg.workbench()->player().playing());
  EXPECT_EQ(dlg.windowTitle(), QString::fromLatin1(CTrovikDlg::kTitle));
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
                            QStringLiteral("Save screenshot…"), QStringLiteral("Copy screen text"),
                            QStringLiteral("Reload data")};
  EXPECT_EQ(entries(), idle);
  // While it lasts, the menu and the window's title say what is being recorded.
  ASSERT_TRUE(dlg.workbench()->StartRecording(folder.filePath(QStringLiteral("a.keys"))));
  EXPECT_EQ(entries().first(), QStringLiteral("Stop recording keys to a.keys"));
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Orvane Keys – recording keys to a.keys"));
  dlg.workbench()->StopRecording();
  EXPECT_EQ(entries(), idle);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Orvane Keys"));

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
  testing::ScriptedPrompts prompts;  // the window's own questions
  testing::PersonAtTheDesk person;   // the device's

  // Refused by the window, with a message; the device never hears of it.
  Drop(dlg, {QUrl::fromLocalFile(Write(folder, "notes.txt", "just some words\n"))});
  ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.messages.size() == 1; }, 5000));
  EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("notes.txt")));

  // A damaged recording: the voice pane's own check, word for word as when chosen in its dialog
  // (told there by the device, for a drop by the window).
  const QString damaged = Write(folder, "word.wav", QByteArray("RIFF") + QByteArray(4, '\0') + "WAVEjunk");
  person.Choose(damaged);
  Click(dlg, {"$V"});
  ASSERT_EQ(person.messages.size(), 1u);
  Drop(dlg, {QUrl::fromLocalFile(damaged)});
  ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.messages.size() == 2; }, 5000));
  EXPECT_EQ(prompts.messages[1], person.messages[0]);
  EXPECT_FALSE(dlg.bridge()->device()->InputState().paneShown);

  // A photograph: the face pane shows it, without a file dialog.
  QImage photo(160, 120, QImage::Format_RGB32);
  photo.fill(QColor(200, 150, 120));
  const QString photoPath = folder.filePath(QStringLiteral("photo.bmp"));
  ASSERT_TRUE(photo.save(photoPath, "BMP"));
  QWidget* facePane = control->findChild<QWidget*>(QStringLiteral("FacePane"));
  ASSERT_TRUE(facePane);
  Drop(dlg, {QUrl::fromLocalFile(photoPath)});
  EXPECT_TRUE(QTest::qWaitFor([&] { return facePane->isVisible(); }, 5000));
  EXPECT_TRUE(dlg.bridge()->device()->InputState().paneShown);
  EXPECT_EQ(person.messages.size(), 1u) << person.messages.back().toStdString();
  EXPECT_EQ(prompts.messages.size(), 2u) << prompts.messages.back().toStdString();
  // Only the click on 语音 asked for a file.
  EXPECT_EQ(person.dialogs, 1);
  EXPECT_EQ(prompts.dialogs, 0);

  // A photograph cut short is shown all the same; the window says what the pane noted.
  QByteArray jpeg;
  {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(testing::FacePicture(320, 240).save(&buffer, "JPG"));
  }
  const QString cut = Write(folder, "cut.jpg", jpeg.left(jpeg.size() / 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.bridge()->device()->DetectionRunning(); }, 30000));
  Click(dlg, {"A"});  // closes the pane of the last photograph
  Drop(dlg, {QUrl::fromLocalFile(cut)});
  ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.messages.size() == 3; }, 5000));
  EXPECT_EQ(prompts.messages[2], cut + QStringLiteral(": the file is cut short (the rest of the picture is filled in grey)"));
  EXPECT_TRUE(dlg.bridge()->device()->InputState().paneShown);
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
