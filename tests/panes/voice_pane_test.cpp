/*
 * Runs whole recognitions of generated recordings through CVoicePane and checks what it reports,
 * plays and draws, mostly against the same recording put straight through RecognizeVoiceCommand.
 * The fixture wires the pane to a fake audio output and a recording status line, scripts its
 * dialogs and keeps its files in scratch folders. A recording reaches the pane either as the
 * answer queued with prompts.Choose before OpenAndRecognize(), or as the path passed to it.
 * Refusals and damaged tables are shown as messages in the first case; in the second they are read
 * back from refusal() and fileNote(), and no dialog opens.
 */
#include "panes/voice_pane.h"

#include <QApplication>
#include <QLocale>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/fifo.h"
#include "tests/support/scripted_prompts.h"
#include "tests/panes/status_recorder.h"
#include "tests/voice/fake_audio_output.h"
#include "tests/voice/wave_fixtures.h"
#include "codepage/gbk.h"
#include "voice/command_templates.h"
#include "voice/voice_command.h"

namespace orvane {
namespace {

using testing::FakeAudioOutput;
using testing::ScriptedPrompts;

// Reads displayed pixel (x, y) of a 24-bit image, whose bytes are stored blue, green, red. The
// pitch is negative in a bottom-up image, so y is widened to a signed type before the product and
// the row offset can run backwards from Bits().
QColor PixelOf(const DibImage& image, int x, int y) {
  const uint8_t* p = image.Bits() + static_cast<int64_t>(y) * image.Pitch() + 3 * x;
  return QColor(p[2], p[1], p[0]);
}

// Two tones that glide apart, so the spectrogram changes from frame to frame.
std::vector<int16_t> Word(uint32_t rate) {
  // A quarter of a second of silence goes before and after 0.6 s of sound. At 8000 Hz that is 2000
  // + 4800 + 2000 = 8800 samples.
  std::vector<int16_t> s(rate / 4, 0);
  const uint32_t n = rate * 6 / 10;
  for (uint32_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The frequency heard is the derivative of the phase, not the factor in brackets: the first
    // tone follows 300 + 800t, from 300 up to 780 Hz at 0.6 s, and the second 1800 - 1800t, from
    // 1800 down to 720 Hz.
    const double a = 9000 * std::sin(2 * std::numbers::pi * (300 + 400 * t) * t) +
                     5000 * std::sin(2 * std::numbers::pi * (1800 - 900 * t) * t);
    // Half a sine wave as envelope starts and ends the sound near zero, without a click. The two
    // amplitudes add up to at most 14000, so the cast to 16 bits cannot overflow.
    s.push_back(static_cast<int16_t>(a * std::sin(std::numbers::pi * i / n)));
  }
  s.insert(s.end(), rate / 4, 0);
  return s;
}

class VoicePaneTest : public ::testing::Test {
 protected:
  // The pane already exists when the environment is set, and tests write their tables later still,
  // so the tests count on the table being looked up when a recording is opened.
  VoicePaneTest() {
    pane.SetAudioOutput(&output);
    pane.SetStatusWindow(&status);
    // The painting test works out its pixel positions from this size.
    pane.resize(500, 183);
    word = dir.Write("word.wav", testing::Wave16(8000, Word(8000)));
    // The user's data folder is the test's own: no table there unless a test puts one.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(userData.path()));
    // A value inherited from the shell could otherwise decide which table the tests use.
    qunsetenv("ORVANE_VOICE_TEMPLATES");
  }
  // The environment belongs to the whole process; left set, the variable would point later tests
  // at a deleted folder.
  ~VoicePaneTest() override { qunsetenv("XDG_DATA_HOME"); }
  // Puts the bytes where the pane looks for the user's table and keeps the full path in userTable,
  // for comparison with messages and notes. Call it before OpenAndRecognize.
  void PutUserTable(const std::string& bytes) {
    std::filesystem::create_directories(userData.path() + "/orvane");
    userTable = userData.Write("orvane/voice_templates.bin", bytes);
  }
  QString Path(const std::string& p) { return QString::fromStdString(p); }

  ScriptedPrompts prompts;
  testing::StatusRecorder status;
  testing::ScratchDir dir;
  testing::ScratchDir userData;
  std::string userTable;
  FakeAudioOutput output;
  std::string word;
  // Declared last and so destroyed first, while the output and status line it was given pointers
  // to still exist.
  CVoicePane pane;
};

TEST_F(VoicePaneTest, RecognisesPlaysAndWritesTheWord) {
  prompts.Choose(Path(word));
  ASSERT_TRUE(pane.OpenAndRecognize());
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(prompts.lastFilters,
            (std::vector<FileFilter>{{QStringLiteral("Waves (*.wav;*.wave)"), QStringLiteral("*.wav;*.wave")},
                                     {QStringLiteral("All fils (*.*)"), QStringLiteral("*.*")}}));
  // One open and one write: the recording is played once, as a single buffer.
  EXPECT_EQ(output.opens, 1);
  EXPECT_EQ(output.writes, 1);

  // The same recording through the core gives the same word.
  FakeAudioOutput silent;
  // The reference clip has its own output and runs silent, so it adds nothing to the counts
  // checked on the pane's output.
  WaveClip reference(&silent);
  VoiceCommandResult expected;
  ASSERT_EQ(RecognizeVoiceCommand(reference, word, VoicePlayback::kSilent, expected), VoiceOutcome::kRecognized);
  ASSERT_EQ(status.texts.size(), 1u);
  // The status line is compared as GBK bytes first, then converted, because the literals in this
  // source are UTF-8.
  EXPECT_EQ(status.texts[0], expected.status);
  const std::string shown = gbk::ToUtf8(status.texts[0]);
  EXPECT_EQ(shown, "   输入的语音命令为: [ " + gbk::ToUtf8(expected.word) + " ]");
}

TEST_F(VoicePaneTest, TheUsersTableAnswersAndIsMarked) {
  // Every record is built-in record 0 relabelled as word 7: whatever is said, word 7 answers.
  TemplateTable table(kCommandTemplateCount, CommandTemplates()[0]);
  for (CommandTemplate& t : table) t.wordIndex = 7;
  const std::vector<uint8_t> bytes = EncodeTemplateTable(table);
  PutUserTable(std::string(bytes.begin(), bytes.end()));
  prompts.Choose(Path(word));
  ASSERT_TRUE(pane.OpenAndRecognize());
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(pane.templates().source, TemplateSource::kUser);
  EXPECT_EQ(pane.templates().path, userTable);
  ASSERT_EQ(status.texts.size(), 1u);
  EXPECT_EQ(gbk::ToUtf8(status.texts[0]), "   输入的语音命令为: [ 插入(charu) ] (我的语音)");
  // Every record is a copy of record 0, so the plot has that record's width whichever index wins.
  EXPECT_EQ(pane.templateSpectrogram().Width(), CommandTemplates()[0].frameCount);
}

TEST_F(VoicePaneTest, ADamagedTableIsReportedOnceAndTheBuiltInAnswers) {
  PutUserTable("not a table");
  FakeAudioOutput silent;
  WaveClip reference(&silent);
  VoiceCommandResult expected;
  // The expected answer comes from the call without a table argument, which uses the built-in
  // records.
  ASSERT_EQ(RecognizeVoiceCommand(reference, word, VoicePlayback::kSilent, expected), VoiceOutcome::kRecognized);
  // Two runs on the same damaged table: the second must add no message, yet still answer.
  for (int run = 0; run < 2; ++run) {
    prompts.Choose(Path(word));
    ASSERT_TRUE(pane.OpenAndRecognize());
  }
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_TRUE(prompts.messages[0].contains(QString::fromStdString(userTable))) << prompts.messages[0].toStdString();
  EXPECT_EQ(pane.templates().source, TemplateSource::kBuiltIn);
  // Both answers equal the built-in one exactly, so neither carries the mark that a user's table
  // adds.
  EXPECT_EQ(status.texts, (std::vector<std::string>{expected.status, expected.status}));
}

// Given a file (a drop, a script, a host's call), the pane says nothing itself: the notice goes
// with the file for the host to show, once, as the dialog's message would.
TEST_F(VoicePaneTest, ADamagedTableIsNotedForTheHostWhenTheFileWasGiven) {
  PutUserTable("not a table");
  ASSERT_TRUE(pane.OpenAndRecognize(word));
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_TRUE(pane.fileNote().contains(QString::fromStdString(userTable))) << pane.fileNote().toStdString();
  EXPECT_EQ(pane.openedFile(), word);
  // The second call clears the note instead of repeating it, so a host has to read fileNote()
  // after each call.
  ASSERT_TRUE(pane.OpenAndRecognize(word));
  EXPECT_EQ(pane.fileNote(), QString());
  EXPECT_EQ(prompts.dialogs, 0);
}

// A recording the device does not analyse as it sounds (stereo, a rate other than 8 or 16 kHz) is
// answered as the device answers it, and the host is given a note saying so, however the file
// came; the device's own texts never carry it.
struct FormCase {
  const char* name;
  uint16_t channels;
  uint32_t rate;
  bool noted;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class VoicePaneForms : public VoicePaneTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(VoicePaneForms, NoteWhatTheDeviceDoesNotSay) {
  const FormCase& c = GetParam();
  const std::string file = dir.Write(std::string(c.name) + ".wav",
                                     testing::Wave16(c.rate, testing::EveryChannel(Word(c.rate), c.channels), c.channels));
  FakeAudioOutput silent;
  WaveClip reference(&silent);
  VoiceCommandResult expected;
  ASSERT_EQ(RecognizeVoiceCommand(reference, file, VoicePlayback::kSilent, expected), VoiceOutcome::kRecognized);
  prompts.Choose(Path(file));
  // The empty optional goes through the dialog and the second value passes the path. One queued
  // answer is enough, since only the first round asks for a file.
  for (const std::optional<std::string>& given : {std::optional<std::string>(), std::optional<std::string>(file)}) {
    ASSERT_TRUE(pane.OpenAndRecognize(given));
    // The status text stays that of the core even when a note is due.
    EXPECT_EQ(status.texts.back(), expected.status);
    EXPECT_TRUE(prompts.messages.empty());
    const std::string note = pane.fileNote().toStdString();
    if (!c.noted) {
      EXPECT_EQ(note, "");
      continue;
    }
    // The number is formatted by the default locale, as the note is: 44100 may read 44,100 or
    // 44.100 depending on where the test runs.
    const std::string rate = QLocale().toString(c.rate).toStdString();
    const std::string form = c.channels == 1 ? "one channel at " + rate + " Hz"
                                             : std::to_string(c.channels) + " channels at " + rate + " Hz";
    // A search from position 0 backwards can match only at the start, so the result 0 means that
    // the note begins with this text. The rate the device uses is left out of the comparison.
    EXPECT_EQ(note.rfind(file + ": " + form + ", but the device analyses one channel at ", 0), 0u) << note;
    EXPECT_NE(note.find("the word it names may be wrong"), std::string::npos) << note;
  }
}

// The two mono forms at 8 and 16 kHz expect an empty note; a second channel or a rate of 44100 Hz
// is enough to call for one.
INSTANTIATE_TEST_SUITE_P(Cases, VoicePaneForms,
                         ::testing::Values(FormCase{"Mono16k", 1, 16000, false}, FormCase{"Mono8k", 1, 8000, false},
                                           FormCase{"Stereo16k", 2, 16000, true},
                                           FormCase{"Mono44k", 1, 44100, true},
                                           FormCase{"Stereo44k", 2, 44100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// FIFOs as the user's table and as the recording chosen: both refused at once (the window froze
// on them), the table with a message naming it, and the built-in table answers the next word.
TEST_F(VoicePaneTest, FifosAreRefusedAndTheBuiltInTableAnswers) {
  // The FIFO is made directly, not through PutUserTable, so the folder and userTable have to be
  // set up here.
  std::filesystem::create_directories(userData.path() + "/orvane");
  userTable = testing::MakeFifo(userData.path() + "/orvane/voice_templates.bin");
  const std::string fifoWord = testing::MakeFifo(dir.path() + "/fifo.wav");
  prompts.Choose(Path(fifoWord));
  EXPECT_FALSE(pane.OpenAndRecognize());
  prompts.Choose(Path(word));
  ASSERT_TRUE(pane.OpenAndRecognize());
  // Two messages for two runs: the table's comes first, then the refusal of the chosen FIFO. The
  // second run, with the same table still in place, adds none.
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_TRUE(prompts.messages[0].contains(QString::fromStdString(userTable + ": not a regular file (a FIFO)")))
      << prompts.messages[0].toStdString();
  EXPECT_EQ(prompts.messages[1], QStringLiteral("Failed to load the file"));
  EXPECT_EQ(pane.templates().source, TemplateSource::kBuiltIn);
  // Only the real word was played; the refused FIFO never reached the output.
  EXPECT_EQ(output.writes, 1);
}

TEST_F(VoicePaneTest, PlotsTheRescaledWaveformColumnByColumn) {
  prompts.Choose(Path(word));
  ASSERT_TRUE(pane.OpenAndRecognize());
  const DibImage& wave = pane.waveformImage();
  ASSERT_EQ(wave.Width(), 399);
  ASSERT_EQ(wave.Height(), 57);
  const QColor ink(80, 150, 80);
  const WaveClip& clip = pane.clip();
  // Whole samples per column, with the remainder left undrawn: 8800 samples give 22 a column, and
  // the last 22, beyond 399 * 22 = 8778, are not plotted.
  const uint32_t step = clip.SampleCount() / 399;
  int tall = 0;
  for (int x = 0; x < 399; ++x) {
    int32_t p, q;
    clip.Envelope(static_cast<uint32_t>(x) * step, step, p, q);
    // A peak of 32767 gives 32767 * 43 / 65536 = 21 rows above the middle, and -32768 gives -21,
    // as integer division drops the fraction. The limits 1 and -1 keep silence visible as rows 27
    // and 28.
    const int top = std::max(1, p * 43 / 65536);
    const int bottom = std::min(-1, q * 43 / 65536);
    if (top > 1) ++tall;
    for (int y = 0; y < 57; ++y) {
      const bool inked = y >= 28 - top && y < 28 - bottom;
      ASSERT_EQ(PixelOf(wave, x, y), inked ? ink : QColor(Qt::white)) << x << "," << y;
    }
  }
  EXPECT_GT(tall, 100);  // the word itself, not only the two middle rows
}

TEST_F(VoicePaneTest, PlotsTheInputAndTheClosestTemplate) {
  prompts.Choose(Path(word));
  ASSERT_TRUE(pane.OpenAndRecognize());
  FakeAudioOutput silent;
  WaveClip reference(&silent);
  VoiceCommandResult expected;
  ASSERT_EQ(RecognizeVoiceCommand(reference, word, VoicePlayback::kSilent, expected), VoiceOutcome::kRecognized);
  const CommandTemplate& best = CommandTemplates()[expected.templateIndex];

  // Holds a reference and a pointer into the pane, the result and the built-in table, all of which
  // outlive the loop.
  struct Plot {
    const DibImage& image;
    uint32_t frames;
    const uint8_t* values;
  };
  for (const Plot& plot : {Plot{pane.inputSpectrogram(), expected.utterance.frameCount, expected.utterance.values.data()},
                           Plot{pane.templateSpectrogram(), static_cast<uint32_t>(best.frameCount), best.values}}) {
    ASSERT_EQ(plot.image.Width(), static_cast<int>(plot.frames));
    ASSERT_EQ(plot.image.Height(), 8);
    EXPECT_LT(plot.image.Pitch(), 0);  // bottom-up
    for (uint32_t j = 0; j < plot.frames; ++j)
      for (int k = 0; k < 8; ++k) {
        // Values lie frame after frame, eight to a frame, and value k is drawn in row k from the
        // top. A value of 200 becomes the colour (100, 200, 100).
        const int v = j + 1 < plot.frames ? plot.values[j * 8 + k] : 0;  // the last column stays black
        ASSERT_EQ(PixelOf(plot.image, static_cast<int>(j), k), QColor(v / 2, v, v / 2)) << j << "," << k;
      }
  }
}

TEST_F(VoicePaneTest, PaintsFramesLabelsAndPlotsInPlace) {
  prompts.Choose(Path(word));
  ASSERT_TRUE(pane.OpenAndRecognize());
  const QImage shot = pane.grab().toImage();
  const int w = 500, h = 183;
  // Points on the frames' lines: the waveform's sides and bottom edge, then the sides of both
  // lower frames. With w = 500 the left plot's frame ends at x = 248 and the right one's begins at
  // 251.
  for (QPoint frame : {QPoint(0, 40), QPoint(w - 1, 40), QPoint(200, 69), QPoint(0, 150), QPoint(w / 2 - 2, 150),
                       QPoint(w / 2 + 1, 150), QPoint(w - 1, 150), QPoint(100, h - 1)})
    EXPECT_EQ(shot.pixelColor(frame), QColor(Qt::black)) << frame.x() << "," << frame.y();
  EXPECT_EQ(shot.pixelColor(w / 2, 150), QColor(Qt::white));  // the gap between the two plots
  // The waveform unscaled at (2, 11).
  for (QPoint p : {QPoint(0, 0), QPoint(200, 27), QPoint(398, 56), QPoint(100, 28)})
    EXPECT_EQ(shot.pixelColor(p + QPoint(2, 11)), PixelOf(pane.waveformImage(), p.x(), p.y()));
  // The spectrograms stretched into their frames, each frame and band a block of its colour.
  for (const auto& [plot, left] : {std::pair{&pane.inputSpectrogram(), 2}, std::pair{&pane.templateSpectrogram(), w / 2 + 3}}) {
    // A plot narrower than 245 pixels has to be enlarged to fill its frame, so the checks below do
    // see stretching.
    ASSERT_LT(plot->Width(), w / 2 - 5);
    // Row 82 falls in the first band and row h - 3 = 180 in the eighth, both in the first frame's
    // column.
    EXPECT_EQ(shot.pixelColor(left, 82), PixelOf(*plot, 0, 0));
    EXPECT_EQ(shot.pixelColor(left, h - 3), PixelOf(*plot, 0, 7));
  }
  // Labels: ink left of the first frame's top edge, beside (10, 0), (10, 71) and (w/2 + 11, 71).
  for (QRect label : {QRect(10, 0, 60, 11), QRect(10, 71, 60, 11), QRect(w / 2 + 11, 71, 60, 11)}) {
    // Counts dark pixels instead of comparing glyphs, so the check does not depend on the font
    // installed.
    int ink = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
      for (int x = label.left(); x <= label.right(); ++x) ink += shot.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(ink, 10) << label.x() << "," << label.y();
  }
}

TEST_F(VoicePaneTest, MissingAudioDeviceIsIgnored) {
  // Failing to open the device costs the sound only: the word is still recognised and written, and
  // no message appears.
  output.openResult = false;
  prompts.Choose(Path(word));
  EXPECT_TRUE(pane.OpenAndRecognize());
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(status.texts.size(), 1u);
}

TEST_F(VoicePaneTest, CancelStopsThePreviousPlaybackAndDeclinesSilently) {
  prompts.Choose(Path(word));
  ASSERT_TRUE(pane.OpenAndRecognize());
  ASSERT_TRUE(pane.clip().IsPlaying());
  const int closes = output.closes;
  // Starts below any possible count, so the comparison also fails if the dialog never opened.
  int closesAtDialog = -1;
  prompts.onDialog = [&] { closesAtDialog = output.closes; };
  // The single queued answer was used by the first call, so this dialog is cancelled.
  EXPECT_FALSE(pane.OpenAndRecognize());
  EXPECT_GT(closesAtDialog, closes);  // stopped before the dialog opened
  EXPECT_TRUE(pane.clip().IsEmpty());
  EXPECT_TRUE(prompts.messages.empty());
  // The plots of the last success stay.
  EXPECT_NE(pane.inputSpectrogram().Bitmap(), nullptr);
}

// One recording the pane must turn down, with the exact message and the number of writes the audio
// output should have seen by then.
struct RefusedWave {
  const char* name;
  std::string bytes;  // empty: no file at all
  const char* message;
  int plays;
};

class RefusedWaveTest : public VoicePaneTest, public ::testing::WithParamInterface<RefusedWave> {};

TEST_P(RefusedWaveTest, ShowsItsMessageAndDeclines) {
  const RefusedWave& c = GetParam();
  // An empty case writes nothing and passes a path at which no file exists.
  const std::string path = c.bytes.empty() ? dir.path() + "/" + c.name : dir.Write(c.name, c.bytes);
  prompts.Choose(Path(path));
  EXPECT_FALSE(pane.OpenAndRecognize());
  EXPECT_EQ(prompts.messages, std::vector<QString>{QString::fromLatin1(c.message)});
  EXPECT_EQ(output.writes, c.plays);
  EXPECT_TRUE(status.texts.empty());
  // The pane is new in each test, so a missing bitmap shows that the refusal came before anything
  // was plotted.
  EXPECT_EQ(pane.inputSpectrogram().Bitmap(), nullptr);
}

// The same check and words when the file is given; they go back to the caller instead of a message.
TEST_P(RefusedWaveTest, AGivenFileIsRefusedToTheCaller) {
  const RefusedWave& c = GetParam();
  const std::string path = c.bytes.empty() ? dir.path() + "/" + c.name : dir.Write(c.name, c.bytes);
  EXPECT_FALSE(pane.OpenAndRecognize(path));
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(prompts.dialogs, 0);
  // The text is the one the dialog route shows as a message, so both routes share one table of
  // cases.
  EXPECT_EQ(pane.refusal(), QString::fromLatin1(c.message));
  EXPECT_TRUE(status.texts.empty());
}

std::string Wave24() {
  using namespace testing;
  // 24000 data bytes at three bytes a sample make 8000 samples, one second at 8000 Hz, so length
  // is no reason to refuse it.
  return Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 8000, 24)) + Chunk("data", std::string(24000, '\x20')));
}

const char kNoSpeech[] = "No speech found: the recording is too short or too quiet";

// The last number shows how far each recording gets. Files that cannot be loaded or are too long
// are refused before playing, with 0 writes; 24-bit and speechless ones are played once and
// refused afterwards.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedWaveTest,
    ::testing::Values(RefusedWave{"none.wav", "", "Failed to load the file", 0},
                      RefusedWave{"text.wav", "not a wave", "Failed to load the file", 0},
                      RefusedWave{"deep.wav", Wave24(), "8-bit sampled wave can not to be recognized", 1},
                      RefusedWave{"silent.wav", testing::Wave16(8000, std::vector<int16_t>(8000, 0)), kNoSpeech, 1},
                      RefusedWave{"short.wav", testing::Wave16(8000, testing::ToneBurst(8000, 440, 10, 500)),
                                  kNoSpeech, 1},
                      RefusedWave{"blip.wav", testing::Wave16(8000, {1200, -1200, 300}), kNoSpeech, 1},
                      RefusedWave{"long.wav", testing::Wave16(8000, testing::ToneBurst(8000, 440, 4000, 80000)),
                                  "The recording is longer than 10 seconds: too long to be recognized", 0}));

}  // namespace
}  // namespace orvane
