// What the window's recorder writes is a key script: it reads back as exactly the keys the device
// received and the files its panes opened, whatever they were, and notes replay as nothing.
#include "host/key_recorder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "textentry/key_script.h"

namespace orvane {
namespace {

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(KeyRecorder, WritesAScriptThatReadsBackAsTheSameKeys) {
  QTemporaryDir folder;
  const std::string path = folder.filePath(QStringLiteral("session.keys")).toStdString();
  std::ofstream(path) << "old content\n";
  KeyRecorder recorder;
  ASSERT_TRUE(recorder.Start(path));
  EXPECT_TRUE(recorder.recording());
  // The keys a comment could be mistaken for, every sign, both pane keys.
  const std::vector<std::string> keys = {"#", "@", "H", "#", "#", "3", "1", "^", "%", "$F", "$V", "0", "="};
  for (const std::string& key : keys) recorder.Add(key);
  recorder.Note("dropped /tmp/a photo.jpg\nsecond line");
  recorder.Add("not-a-key");
  recorder.Add("Z");
  // Written as they arrive: readable before the recording stops.
  const std::string early = Read(path);
  std::vector<KeyStep> read;
  KeyScriptError error;
  ASSERT_TRUE(ReadKeyScript(path, read, error)) << error.line << ": " << error.message;
  recorder.Stop();
  EXPECT_FALSE(recorder.recording());
  EXPECT_EQ(Read(path), early);

  std::vector<KeyStep> expected;
  for (const std::string& key : keys) expected.push_back({key, ""});
  expected.push_back({"Z", ""});
  EXPECT_EQ(read, expected);
  EXPECT_EQ(early.find("old content"), std::string::npos);
  EXPECT_NE(early.find("# not a device key: not-a-key\n"), std::string::npos);
  EXPECT_NE(early.find("# dropped /tmp/a photo.jpg\n# second line\n"), std::string::npos);
}

// A file a pane opened is named from the script's folder when it lies there or below, and in full
// elsewhere, so the script and its files can move together; either way it reads back as the file.
TEST(KeyRecorder, FilesThePanesOpenedReadBackBesideTheScriptOrInFull) {
  QTemporaryDir folder, elsewhere;
  const auto write = [](const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    std::ofstream(path.toStdString()) << "bytes";
    return path.toStdString();
  };
  const std::string beside = write(folder.filePath(QStringLiteral("photo.jpg")));
  const std::string below = write(folder.filePath(QStringLiteral("takes/a word.wav")));
  const std::string away = write(elsewhere.filePath(QStringLiteral("far.jpg")));
  const std::string oddName = write(folder.filePath(QStringLiteral(" blank.jpg")));
  const std::string path = folder.filePath(QStringLiteral("session.keys")).toStdString();
  KeyRecorder recorder;
  ASSERT_TRUE(recorder.Start(path));
  recorder.Add("H");
  recorder.AddFile(Pane::kFace, beside);
  recorder.AddFile(Pane::kVoice, below);
  recorder.AddFile(Pane::kFace, away);
  recorder.AddFile(Pane::kFace, oddName);  // cannot stand on a line: the key alone, and a comment
  recorder.Stop();

  const std::string text = Read(path);
  EXPECT_NE(text.find("\n$F photo.jpg\n$V takes/a word.wav\n$F " + away + "\n"), std::string::npos) << text;
  std::vector<KeyStep> read;
  KeyScriptError error;
  ASSERT_TRUE(ReadKeyScript(path, read, error)) << error.line << ": " << error.message;
  const std::vector<KeyStep> expected = {{"H", ""}, {"$F", beside}, {"$V", below}, {"$F", away}, {"$F", ""}};
  EXPECT_EQ(read, expected);
}

TEST(KeyRecorder, RefusesAFileItCannotWrite) {
  QTemporaryDir folder;
  KeyRecorder recorder;
  EXPECT_FALSE(recorder.Start(folder.filePath(QStringLiteral("no/such/folder/session.keys")).toStdString()));
  EXPECT_FALSE(recorder.recording());
  recorder.Add("A");  // nowhere to go, and no harm
}

}  // namespace
}  // namespace orvane
