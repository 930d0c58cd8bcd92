// A file dropped on the device window goes to the command its type asks for; anything the device
// cannot open is refused with a message that names it.
#include "host/dropped_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace orvane {
namespace {

// The first bytes of each kind of file, as the system recognises them.
const QByteArray kJpeg = QByteArray::fromHex("ffd8ffe000104a46494600");
const QByteArray kBmp = QByteArray("BM") + QByteArray(52, '\0');
const QByteArray kPng = QByteArray::fromHex("89504e470d0a1a0a");
const QByteArray kWave = QByteArray("RIFF") + QByteArray(4, '\0') + QByteArray("WAVEfmt ");
const QByteArray kText = QByteArray("just some words\n");
const QByteArray kZip = QByteArray::fromHex("504b0304140000000000");

struct DropCase {
  const char* name;
  const char* file;
  QByteArray bytes;
  DropCommand command;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.file; }

class DropDispatch : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropDispatch, GoesToTheCommandOfItsType) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QString::fromLatin1(GetParam().file));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(GetParam().bytes);
  file.close();

  const DroppedFile dropped = ClassifyDrop({QUrl::fromLocalFile(path)});
  EXPECT_EQ(dropped.command, GetParam().command);
  EXPECT_EQ(dropped.path, path);
  if (GetParam().command == DropCommand::kRefused) {
    EXPECT_TRUE(dropped.refusal.contains(QString::fromLatin1(GetParam().file))) << dropped.refusal.toStdString();
  } else {
    EXPECT_TRUE(dropped.refusal.isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DropDispatch,
    ::testing::Values(DropCase{"Jpeg", "photo.jpg", kJpeg, DropCommand::kFace},
                      DropCase{"BitmapInCapitals", "SCAN.BMP", kBmp, DropCommand::kFace},
                      // The face command has its own word for a format it does not read.
                      DropCase{"Png", "shot.png", kPng, DropCommand::kFace},
                      DropCase{"Wave", "word.wav", kWave, DropCommand::kVoice},
                      DropCase{"WaveWithoutSuffix", "recording", kWave, DropCommand::kVoice},
                      DropCase{"Text", "notes.txt", kText, DropCommand::kRefused},
                      DropCase{"Archive", "data.zip", kZip, DropCommand::kRefused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DropDispatch, RefusesWhatIsNotOneLocalFile) {
  QTemporaryDir folder;
  const QUrl photo = QUrl::fromLocalFile(folder.filePath(QStringLiteral("a.jpg")));
  const struct {
    const char* name;
    QList<QUrl> urls;
  } cases[] = {
      {"a folder", {QUrl::fromLocalFile(folder.path())}},
      {"a missing file", {photo}},
      {"two files", {photo, photo}},
      {"nothing", {}},
      {"a web address", {QUrl(QStringLiteral("https://example.org/a.jpg"))}},
  };
  for (const auto& c : cases) {
    const DroppedFile dropped = ClassifyDrop(c.urls);
    EXPECT_EQ(dropped.command, DropCommand::kRefused) << c.name;
    EXPECT_FALSE(dropped.refusal.isEmpty()) << c.name;
  }
}

}  // namespace
}  // namespace orvane
