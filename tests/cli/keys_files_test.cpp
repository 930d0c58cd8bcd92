// `orvane keys --script` with the files a recorded session names: a pane key's line opens its file
// in the headless device as the pane would, the pane counts as shown until the next key, and the
// pane's result is in the JSON; a file that cannot be read refuses the script before any key.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <gtest/gtest.h>

#include <string>

#include "tests/cli/orvane_run.h"
#include "tests/panes/test_images.h"
#include "tests/voice/wave_fixtures.h"

namespace orvane {
namespace {

using testing::CommandRun;
using testing::RunOrvane;
using testing::ScratchFolder;

const QString kEnglishIdle = QStringLiteral("　英文小写: <就绪>");

// The traced lines of a script beside its files.
std::vector<QJsonObject> Trace(const ScratchFolder& folder, const std::string& script) {
  const CommandRun run = RunOrvane("keys --trace --script " + folder.Write("session.keys", script));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<QJsonObject> lines;
  for (const QByteArray& line : QByteArray::fromStdString(run.out).trimmed().split('\n'))
    lines.push_back(QJsonDocument::fromJson(line).object());
  return lines;
}

QString Text(const QJsonObject& line, const char* member) {
  return line.value(QString::fromLatin1(member)).toString();
}

TEST(KeysFiles, APhotographIsDetectedAndTheNextKeyOnlyClosesThePane) {
  const ScratchFolder folder;
  const std::string photo = folder.Path("photo.bmp");
  ASSERT_TRUE(testing::FacePicture(240, 180).save(QString::fromStdString(photo), "BMP"));
  const std::vector<QJsonObject> lines = Trace(folder, "H\n$F photo.bmp\nA\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Text(lines[1], "key"), QStringLiteral("$F"));
  EXPECT_EQ(Text(lines[1], "file"), QString::fromStdString(photo));
  const QJsonObject face = lines[1].value(QStringLiteral("face")).toObject();
  EXPECT_EQ(face.value(QStringLiteral("width")).toInt(), 240);
  EXPECT_TRUE(face.contains(QStringLiteral("marked")));
  // The status line holds what the pane leaves there: the detection's last text.
  EXPECT_TRUE(Text(lines[1], "status").startsWith(QStringLiteral("  人脸检测完毕"))) << Text(lines[1], "status").toStdString();
  EXPECT_EQ(Text(lines[2], "screen"), QStringLiteral("h"));
  EXPECT_EQ(Text(lines[2], "status"), kEnglishIdle);
  EXPECT_FALSE(lines[2].contains(QStringLiteral("face")));
}

TEST(KeysFiles, ARecordingIsRecognisedAndTheNextKeyOnlyClosesThePane) {
  const ScratchFolder folder;
  folder.Write("takes/word.wav", testing::Wave16(16000, testing::ToneBurst(16000, 440, 4000, 9000)));
  const std::vector<QJsonObject> lines = Trace(folder, "$V takes/word.wav\nC\n");
  ASSERT_EQ(lines.size(), 2u);
  const QJsonObject voice = lines[0].value(QStringLiteral("voice")).toObject();
  EXPECT_FALSE(voice.value(QStringLiteral("word")).toString().isEmpty());
  EXPECT_EQ(Text(lines[0], "status"), voice.value(QStringLiteral("status")).toString());
  EXPECT_TRUE(Text(lines[0], "status").startsWith(QStringLiteral("   输入的语音命令为: [")));
  EXPECT_EQ(Text(lines[1], "screen"), QString());
  EXPECT_EQ(Text(lines[1], "status"), kEnglishIdle);
}

// A photograph cut short is detected all the same, with the note the window would show.
TEST(KeysFiles, APhotographCutShortCarriesTheWindowsNote) {
  const ScratchFolder folder;
  const std::string photo = folder.Path("cut.jpg");
  QByteArray jpeg;
  {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(testing::FacePicture(240, 180).save(&buffer, "JPG"));
  }
  folder.Write("cut.jpg", jpeg.left(jpeg.size() / 2).toStdString());
  const std::vector<QJsonObject> lines = Trace(folder, "$F cut.jpg\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].value(QStringLiteral("face")).toObject().value(QStringLiteral("note")).toString(),
            QString::fromStdString(photo + ": the file is cut short (the rest of the picture is filled in grey)"));
}

// The pane's own check refuses a grey photograph: it declines, and the next key types.
TEST(KeysFiles, AFileThePaneRefusesIsDeclinedWithItsMessage) {
  const ScratchFolder folder;
  ASSERT_TRUE(QImage(40, 30, QImage::Format_Grayscale8).save(QString::fromStdString(folder.Path("grey.bmp")), "BMP"));
  const std::vector<QJsonObject> lines = Trace(folder, "$F grey.bmp\nA\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0].value(QStringLiteral("face")).toObject().value(QStringLiteral("refused")).toString().isEmpty());
  EXPECT_EQ(Text(lines[0], "status"), kEnglishIdle);
  EXPECT_EQ(Text(lines[1], "screen"), QStringLiteral("a"));
}

TEST(KeysFiles, AFileThatCannotBeReadRefusesTheScriptBeforeAnyKey) {
  const ScratchFolder folder;
  const std::string script = folder.Write("session.keys", "A\n$F missing.jpg\nB\n");
  const CommandRun run = RunOrvane("keys --script " + script);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "orvane keys: " + script + ":2: " + folder.Path("missing.jpg") + ": No such file or directory\n");
}

// The picture follows the same steps: the key after the file only closes the pane.
TEST(KeysFiles, TheScreenshotTakesTheSameSteps) {
  const ScratchFolder folder;
  ASSERT_TRUE(testing::FacePicture(120, 90).save(QString::fromStdString(folder.Path("photo.bmp")), "BMP"));
  const std::string png = folder.Path("shot.png");
  const CommandRun withFile =
      RunOrvane("keys --screenshot " + png + " --script " + folder.Write("a.keys", "H\n$F photo.bmp\nA\n"));
  ASSERT_EQ(withFile.exitCode, 0) << withFile.err;
  const std::string same = folder.Path("same.png");
  ASSERT_EQ(RunOrvane("keys --screenshot " + same + " H").exitCode, 0);
  EXPECT_TRUE(QImage(QString::fromStdString(png)) == QImage(QString::fromStdString(same)));
}

}  // namespace
}  // namespace orvane
