#include "host/voice_training_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

#include <filesystem>
#include <memory>

#include "tests/voice/enrolment_fixtures.h"
#include "tests/voice/fake_audio_input.h"
#include "tests/voice/fake_audio_output.h"
#include "codepage/gbk.h"
#include "platform/translations.h"
#include "voice/command_words.h"
#include "voice/wave_header.h"

namespace orvane {
namespace {

using namespace orvane::testing;

class TrainingDialogTest : public ::testing::Test {
 protected:
  UserDataEnvironment Env() const { return {userData.path(), "", ""}; }
  // Records one take of the shown word from what the fake input holds next;
  // returns the polls it took.
  int RecordTake(VoiceTrainingDialog& dialog, bool redo = false) {
    redo ? dialog.Redo() : dialog.Record();
    int polls = 0;
    while (dialog.IsRecording() && polls < 1000) {
      dialog.Poll();
      ++polls;
    }
    return polls;
  }
  ScratchDir userData;
  FakeAudioInput input;
  FakeAudioOutput output;
};

TEST_F(TrainingDialogTest, WalksTheWordsKeepsTheTakesAndBuildsTheTable) {
  VoiceTrainingDialog dialog(&input, &output, Env());
  EXPECT_EQ(dialog.takesFolder(), userData.path() + "/orvane/voice");
  EXPECT_EQ(dialog.tablePath(), userData.path() + "/orvane/voice_templates.bin");
  EXPECT_EQ(dialog.wordText(), QStringLiteral("帮助(bangzhu)"));
  for (int w = 0; w < kCommandWordCount; ++w) {
    ASSERT_EQ(dialog.word(), w);
    for (int t = 0; t < 2; ++t) {
      input.recordings.push_back(WordTake(w, t));
      RecordTake(dialog);
    }
    EXPECT_EQ(dialog.TakesOf(w), 2);
    // Each take played back as it was kept.
    EXPECT_EQ(output.format.samplesPerSec, kRecordingRate);
    EXPECT_EQ(output.format.bitsPerSample, 16);
    dialog.NextWord();
  }
  EXPECT_EQ(dialog.word(), kCommandWordCount - 1);  // no word past the last
  EXPECT_EQ(input.starts, 100);
  EXPECT_EQ(input.stops, 100);

  ASSERT_TRUE(dialog.BuildTable()) << dialog.statusText().toStdString();
  EXPECT_TRUE(dialog.statusText().contains(QStringLiteral("100 of 100"))) << dialog.statusText().toStdString();
  // The device now answers with it.
  const ActiveTemplates active = ChooseTemplates(Env());
  EXPECT_EQ(active.source, TemplateSource::kUser);
  // The same table as `orvane enroll` makes from the kept takes.
  Enrolment enrolment;
  std::string error;
  ASSERT_TRUE(EnrolFolder(dialog.takesFolder(), enrolment, error, MissingWords::kKeepBuiltIn));
  EXPECT_EQ(EncodeTemplateTable(active.table), EncodeTemplateTable(enrolment.table));
}

// A person who uses a few commands records only those: the others keep their built-in templates,
// said word by word, in the table `orvane enroll` makes of the same takes.
TEST_F(TrainingDialogTest, WordsWithoutATakeKeepTheirBuiltInTemplates) {
  VoiceTrainingDialog dialog(&input, &output, Env());
  EXPECT_TRUE(dialog.progressText().contains(QStringLiteral("keeps its built-in templates")));
  EXPECT_FALSE(dialog.BuildTable());  // no take of any word: nothing to write
  EXPECT_TRUE(dialog.statusText().contains(QStringLiteral("No word has a usable take"))) << dialog.statusText().toStdString();
  EXPECT_FALSE(std::filesystem::exists(dialog.tablePath()));

  for (int w : {3, 30}) {
    dialog.ShowWord(w);
    for (int t = 0; t < 2; ++t) {
      input.recordings.push_back(WordTake(w, t));
      RecordTake(dialog);
    }
    EXPECT_FALSE(dialog.progressText().contains(QStringLiteral("built-in"))) << dialog.progressText().toStdString();
  }
  ASSERT_TRUE(dialog.BuildTable()) << dialog.statusText().toStdString();
  // Each word listed in one piece (word joiners within), all but the two enrolled.
  const QString status = dialog.statusText().remove(QChar(0x2060));
  for (int w = 0; w < kCommandWordCount; ++w)
    EXPECT_EQ(status.contains(QString::fromStdString(gbk::ToUtf8(CommandWord(w)))), w != 3 && w != 30) << w;
  EXPECT_TRUE(status.contains(QStringLiteral("Words without a usable take, which keep their built-in templates (48): ")))
      << status.toStdString();
  Enrolment enrolment;
  std::string error;
  ASSERT_TRUE(EnrolFolder(dialog.takesFolder(), enrolment, error, MissingWords::kKeepBuiltIn));
  EXPECT_EQ(ChooseTemplates(Env()).table.size(), enrolment.table.size());
  EXPECT_EQ(EncodeTemplateTable(ChooseTemplates(Env()).table), EncodeTemplateTable(enrolment.table));
}

TEST_F(TrainingDialogTest, StopsOnSilenceOrAfterTwoSeconds) {
  VoiceTrainingDialog dialog(&input, &output, Env());
  // Half a second of word, then silence: done half a second into the silence.
  input.recordings.push_back(WordTake(3, 0));
  RecordTake(dialog);
  WaveHeader header;
  ASSERT_TRUE(ReadWaveHeader(dialog.TakePath(0, 1), header));
  EXPECT_LT(header.dataSize, 2 * TakeRecorder::kMaxSamples);
  EXPECT_GT(header.dataSize, 2 * kRecordingRate);  // a quarter second before, the word, half a second after

  // A word that never falls silent is cut at two seconds.
  std::vector<int16_t> endless;
  for (int i = 0; i < 6; ++i) {
    const std::vector<int16_t> part = WordTake(40, i, 1.0);
    endless.insert(endless.end(), part.begin() + kTakeRate / 4, part.end() - kTakeRate / 4);
  }
  input.recordings.push_back(endless);
  dialog.NextWord();
  RecordTake(dialog);
  ASSERT_TRUE(ReadWaveHeader(dialog.TakePath(1, 1), header));
  EXPECT_EQ(header.dataSize, 2 * TakeRecorder::kMaxSamples);
  EXPECT_EQ(header.format.samplesPerSec, kRecordingRate);
  EXPECT_EQ(header.format.channels, 1);
}

TEST_F(TrainingDialogTest, RedoReplacesTheLastTakeAndSilenceKeepsNothing) {
  VoiceTrainingDialog dialog(&input, &output, Env());
  input.recordings.push_back(WordTake(0, 0));
  RecordTake(dialog);
  input.recordings.push_back(WordTake(0, 1, 0.8));
  RecordTake(dialog, /*redo=*/true);
  EXPECT_EQ(dialog.TakesOf(0), 1);
  WaveHeader header;
  ASSERT_TRUE(ReadWaveHeader(dialog.TakePath(0, 1), header));
  EXPECT_GT(header.dataSize, 2 * (kRecordingRate / 4 + kRecordingRate * 8 / 10));  // the longer, second take

  const int writes = output.writes;
  dialog.PlayBack();
  EXPECT_EQ(output.writes, writes + 1);
  EXPECT_EQ(output.played.size(), header.dataSize);

  // Two seconds of nothing: no take, and a word about it.
  RecordTake(dialog);
  EXPECT_EQ(dialog.TakesOf(0), 1);
  EXPECT_TRUE(dialog.statusText().contains(QStringLiteral("Nothing was heard")));
}

TEST_F(TrainingDialogTest, NoMicrophoneIsAMessage) {
  input.startError = "No microphone found";
  VoiceTrainingDialog dialog(&input, &output, Env());
  dialog.Record();
  EXPECT_FALSE(dialog.IsRecording());
  // Said as the input says it, with the way on without a microphone.
  EXPECT_TRUE(dialog.statusText().startsWith(QStringLiteral("No microphone found\n"))) << dialog.statusText().toStdString();
  EXPECT_TRUE(dialog.statusText().contains(QStringLiteral("wave files")));
  EXPECT_EQ(dialog.TakesOf(0), 0);
  dialog.Poll();  // harmless
  EXPECT_FALSE(dialog.BuildTable());
}

TEST_F(TrainingDialogTest, AFolderOrTableThatCannotBeMadeIsNamedWithTheSystemsReason) {
  // A file where the data folder should be: no take can be kept.
  const std::string file = userData.Write("file", "not a folder");
  VoiceTrainingDialog blocked(&input, &output, {file, "", ""});
  input.recordings.push_back(WordTake(0, 0));
  RecordTake(blocked);
  EXPECT_EQ(blocked.TakesOf(0), 0);
  const std::string status = blocked.statusText().toStdString();
  EXPECT_NE(status.find(file + "/orvane/voice"), std::string::npos) << status;
  EXPECT_NE(status.find("Not a directory"), std::string::npos) << status;

  // Every word has its take, but a folder stands where the table should be written.
  std::filesystem::create_directories(userData.path() + "/data/orvane");
  ScratchDir takes;
  WriteTakes(takes, 1);
  std::filesystem::create_directory_symlink(takes.path(), userData.path() + "/data/orvane/voice");
  const std::string table = userData.path() + "/table.bin";
  std::filesystem::create_directory(table);
  VoiceTrainingDialog dialog(&input, &output, {userData.path() + "/data", "", table});
  EXPECT_FALSE(dialog.BuildTable());
  const std::string refused = dialog.statusText().toStdString();
  EXPECT_NE(refused.find(table + ": cannot be written: Is a directory"), std::string::npos) << refused;
}


QString Q(const std::string& text) { return QString::fromStdString(text); }

// A machine without a microphone enrols from wave files: files chosen for the word shown, and a
// folder named as `orvane enroll` takes it, each file checked as enrolment checks its takes and
// refused with the reason; the table is the one `orvane enroll` makes of the same takes.
TEST_F(TrainingDialogTest, WithoutAMicrophoneTakesTheRecordingsFromFiles) {
  input.startError = "No microphone found";
  VoiceTrainingDialog dialog(&input, &output, Env());
  dialog.Record();
  EXPECT_EQ(dialog.TakesOf(0), 0);

  ScratchDir chosen;
  const QStringList files = {
      Q(chosen.Write("first try.wav", Wave16(kTakeRate, WordTake(4, 0)))),
      Q(chosen.Write("stereo.wav", Wave16(kTakeRate, EveryChannel(WordTake(4, 1), 2), 2))),
      Q(chosen.Write("cd.wav", Wave16(44100, WordTake(4, 2)))),
      Q(chosen.Write("quiet.wav", Wave16(kTakeRate, std::vector<int16_t>(kTakeRate, 0)))),
      Q(chosen.Write("second.WAV", Wave16(8000, WordTake(4, 3)))),
  };
  dialog.ShowWord(4);
  dialog.TakeFiles(files);
  EXPECT_EQ(dialog.TakesOf(4), 2);
  std::string status = dialog.statusText().toStdString();
  EXPECT_EQ(status.rfind("Takes kept from files: 2.\nFiles not taken (3):\n", 0), 0u) << status;
  EXPECT_NE(status.find("stereo.wav: 2 channels at 16000 Hz, but the device analyses one channel at 8000 or "
                        "16000 Hz"),
            std::string::npos)
      << status;
  EXPECT_NE(status.find("cd.wav: 1 channel at 44100 Hz"), std::string::npos) << status;
  EXPECT_NE(status.find("quiet.wav: no speech found"), std::string::npos) << status;
  WaveHeader header;
  ASSERT_TRUE(ReadWaveHeader(dialog.TakePath(4, 2), header));
  EXPECT_EQ(header.format.samplesPerSec, 8000u);  // kept at its own rate

  ScratchDir folder;
  WriteTakes(folder, 1);
  folder.Write("ZITI_Second.WAV", Wave16(kTakeRate, WordTake(49, 1)));
  folder.Write("bianji_stereo.wav", Wave16(kTakeRate, EveryChannel(WordTake(3, 1), 2), 2));
  folder.Write("hello.wav", Wave16(kTakeRate, WordTake(0, 0)));
  folder.Write("notes.txt", "not a take");
  dialog.TakeFolder(Q(folder.path()));
  status = dialog.statusText().toStdString();
  EXPECT_EQ(status.rfind("Takes kept from files: 51.\nFiles not taken (2):\nbianji_stereo.wav: 2 channels at 16000 Hz", 0),
            0u)
      << status;
  EXPECT_NE(status.find("hello.wav: the name matches no word (<pinyin>_<anything>.wav)"), std::string::npos) << status;
  EXPECT_EQ(dialog.TakesOf(4), 3);
  EXPECT_EQ(dialog.TakesOf(49), 2);
  EXPECT_EQ(dialog.TakesOf(3), 1);

  // The takes already kept are not taken again.
  dialog.TakeFolder(Q(dialog.takesFolder()));
  EXPECT_TRUE(dialog.statusText().contains(QStringLiteral("is where your takes are kept already")));
  EXPECT_EQ(dialog.TakesOf(0), 1);

  ASSERT_TRUE(dialog.BuildTable()) << dialog.statusText().toStdString();
  Enrolment enrolment;
  std::string error;
  ASSERT_TRUE(EnrolFolder(dialog.takesFolder(), enrolment, error, MissingWords::kKeepBuiltIn));
  EXPECT_TRUE(enrolment.refused.empty());
  EXPECT_TRUE(enrolment.WordsWithoutTakes().empty());
  EXPECT_EQ(EncodeTemplateTable(ChooseTemplates(Env()).table), EncodeTemplateTable(enrolment.table));
  EXPECT_EQ(input.starts, 1);
}

// Stands in for a translation whose texts are longer and wider than the English: every text of
// ours doubled, its letters and digits in their full-width forms (placeholders kept).
class WideTranslator : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char*, const char* source, const char*, int) const override {
    const QString text = QString::fromUtf8(source);
    QString wide;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      const bool placeholder = i > 0 && text[i - 1] == u'%';
      wide += c.isLetterOrNumber() && c.unicode() < 0x80 && !placeholder ? QChar(c.unicode() - 0x20 + 0xFF00) : c;
    }
    return wide + u' ' + wide;
  }
};

void ExpectEveryTextShown(const QDialog& dialog, const char* step) {
  QCoreApplication::processEvents();
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    EXPECT_GE(label->height(), needed) << step << ": " << label->text().toStdString();
    EXPECT_GE(label->width(), label->minimumSizeHint().width()) << step << ": " << label->text().toStdString();
  }
  for (const QPushButton* button : dialog.findChildren<QPushButton*>())
    EXPECT_GE(button->width(), button->sizeHint().width()) << step << ": " << button->text().toStdString();
}

// The languages the dialog is laid out in: the source, a made-up wide one, and each translation
// the program ships (loaded as the program loads it, for a session in that language).
enum class Texts { kEnglish, kWide, kShipped };
struct Language {
  const char* name;
  Texts texts;
  const char* locale;
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

class TrainingDialogLayout : public TrainingDialogTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    const Language& language = GetParam();
    if (language.texts == Texts::kWide) m_translator = std::make_unique<WideTranslator>();
    if (language.texts == Texts::kShipped) {
      QLocale::setDefault(QLocale(QString::fromLatin1(language.locale)));
      m_translator = LoadTranslation(QStringLiteral("trovik"));
      ASSERT_TRUE(m_translator) << "no trovik translation for " << language.locale << " in "
                                << TranslationFolders().join(u' ').toStdString();
    }
    if (m_translator) QCoreApplication::installTranslator(m_translator.get());
  }
  void TearDown() override {
    if (m_translator) QCoreApplication::removeTranslator(m_translator.get());
    QLocale::setDefault(m_session);
  }

 private:
  const QLocale m_session;
  std::unique_ptr<QTranslator> m_translator;
};

// Every message the dialog shows is shown whole, in English and in every other language: the
// window grows with its texts.
TEST_P(TrainingDialogLayout, ShowsEveryMessageWhole) {
  if (GetParam().texts != Texts::kEnglish) {
    ASSERT_NE(VoiceTrainingDialog::tr("Train my voice"), QStringLiteral("Train my voice")) << "not translated";
  }
  input.startError = "No microphone found: connect one (or choose a default input device) and try again";
  VoiceTrainingDialog dialog(&input, &output, Env());
  dialog.show();
  ExpectEveryTextShown(dialog, "opened");
  dialog.BuildTable();
  ExpectEveryTextShown(dialog, "no take");
  dialog.Record();
  ExpectEveryTextShown(dialog, "no microphone");

  ScratchDir folder;
  WriteTakes(folder, 1);
  for (int i = 0; i < 8; ++i)
    folder.Write("bianji_stereo" + std::to_string(i) + ".wav",
                 Wave16(kTakeRate, EveryChannel(WordTake(3, 1), 2), 2));
  folder.Write("hello.wav", Wave16(kTakeRate, WordTake(0, 0)));
  dialog.TakeFolder(Q(folder.path()));
  ExpectEveryTextShown(dialog, "from a folder");
  dialog.BuildTable();
  ExpectEveryTextShown(dialog, "table made");

  // Two words only: the other 48 named as keeping their built-in templates.
  std::filesystem::remove_all(dialog.takesFolder());
  input.startError.clear();
  for (int w : {0, 1}) {
    dialog.ShowWord(w);
    input.recordings.push_back(WordTake(w, 0));
    RecordTake(dialog);
    ExpectEveryTextShown(dialog, "take kept");
  }
  dialog.BuildTable();
  ExpectEveryTextShown(dialog, "table of two words");
  RecordTake(dialog);
  ExpectEveryTextShown(dialog, "nothing heard");
}

INSTANTIATE_TEST_SUITE_P(Languages, TrainingDialogLayout,
                         ::testing::Values(Language{"English", Texts::kEnglish, ""},
                                           Language{"Wide", Texts::kWide, ""},
                                           Language{"zh_CN", Texts::kShipped, "zh_CN"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane
