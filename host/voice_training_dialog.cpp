/*
 * Records, imports and plays takes one at a time, and turns the folder that holds them into a
 * template table. That folder is the only record of progress: counts of takes are probed from file
 * names on disk, so training resumes where it stopped. A recording runs from StartRecording
 * through timer-driven Poll calls to FinishRecording, while files and folders come in through
 * TakeFile; BuildTable reads the folder whichever way it was filled. m_recording gates the rest:
 * while it is set, changing word, playback, imports and building return early, so m_word still
 * names the word being recorded when its take is written.
 */
#include "host/voice_training_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "codepage/gbk.h"
#include "voice/command_words.h"
#include "voice/enrollment.h"
#include "voice/qt_audio_input.h"
#include "voice/qt_audio_output.h"
#include "voice/wave_writer.h"
#include "widgetkit/user_settings.h"

namespace orvane {

namespace {

// How often the recording is collected from the input.
constexpr int kPollMilliseconds = 50;
// Refused files named in a message; the rest are counted.
constexpr int kRefusalsNamed = 5;

// The command words are GBK, while fromStdString reads UTF-8, so the bytes are converted in
// between.
QString WordName(int wordIndex) { return QString::fromStdString(gbk::ToUtf8(CommandWord(wordIndex))); }

// The word as one piece in a list that wraps: never broken between its characters and its pinyin.
QString UnbrokenWordName(int wordIndex) {
  const QString name = WordName(wordIndex);
  QString joined;
  for (qsizetype i = 0; i < name.size(); ++i) {
    // A joiner goes after each non-ASCII character and before the bracket. 帮助(bangzhu) gets two,
    // 帮·助·(bangzhu), and none inside the pinyin, where there are no spaces to break at.
    if (i > 0 && (name[i - 1].unicode() > 0x7F || name[i] == u'(')) joined += QChar(0x2060);  // word joiner
    joined += name[i];
  }
  return joined;
}

// Goes through the file name's bytes, so that a path from Qt is decoded for display in the same
// way as the names that come from a folder listing.
QString LocalPath(const QString& path) { return QString::fromLocal8Bit(QFile::encodeName(path)); }

// The first kRefusalsNamed of `items`, a line each, then how many more there are.
QString Listed(const QStringList& items) {
  QString text = items.mid(0, kRefusalsNamed).join(u'\n');
  // With seven items, five are named and the last line says "… and 2 more"; with five or fewer the
  // list stands whole.
  if (items.size() > kRefusalsNamed)
    text += u'\n' + VoiceTrainingDialog::tr("… and %1 more").arg(items.size() - kRefusalsNamed);
  return text;
}

}  // namespace

void VoiceTrainingDialog::Run(QWidget* parent) {
  // Declared before the dialog, which borrows both: locals are destroyed in reverse order, so the
  // dialog's destructor can still stop the input and let go of the output.
  QtAudioInput input;
  QtAudioOutput output;
  VoiceTrainingDialog dialog(&input, &output, ProcessUserDataEnvironment(), parent);
  dialog.exec();
}

VoiceTrainingDialog::VoiceTrainingDialog(AudioInput* input, AudioOutput* output, const UserDataEnvironment& env,
                                         QWidget* parent)
    : QDialog(parent),
      m_input(input),
      m_output(output),
      m_takesFolder(UserTakesFolder(env)),
      m_tablePath(UserTemplatePath(env)),
      m_playback(output) {
  setWindowTitle(tr("Train my voice"));
  auto* intro = new QLabel(tr("Say each word after pressing Record; recording stops when you fall silent, or after "
                              "two seconds. Or take the recordings from wave files, 16-bit, one channel at 16000 Hz "
                              "(or 8000 Hz): From files adds takes of the word shown, From a folder adds each file "
                              "named <pinyin>_<anything>.wav to its word. Two or more takes of a word recognise "
                              "better than one; the words you leave without a take keep the built-in templates."),
                           this);
  m_wordLabel = new QLabel(this);
  QFont big = m_wordLabel->font();
  big.setPointSize(big.pointSize() * 2);
  m_wordLabel->setFont(big);
  m_wordLabel->setAlignment(Qt::AlignCenter);
  m_progressLabel = new QLabel(this);
  m_statusLabel = new QLabel(this);
  for (QLabel* label : {intro, m_wordLabel, m_progressLabel, m_statusLabel}) {
    label->setWordWrap(true);
    // The texts hold file names, system messages and "<pinyin>", which automatic detection could
    // take for markup and swallow.
    label->setTextFormat(Qt::PlainText);
  }
  m_record = new QPushButton(tr("&Record"), this);
  m_redo = new QPushButton(tr("Re&do"), this);
  m_play = new QPushButton(tr("&Play"), this);
  m_fromFiles = new QPushButton(tr("From &files…"), this);
  m_previous = new QPushButton(tr("Pre&vious"), this);
  m_next = new QPushButton(tr("&Next"), this);
  m_fromFolder = new QPushButton(tr("From a f&older…"), this);
  m_build = new QPushButton(tr("&Build my table"), this);
  auto* close = new QPushButton(tr("&Close"), this);

  auto* takeRow = new QHBoxLayout;
  for (QPushButton* b : {m_record, m_redo, m_play, m_fromFiles}) takeRow->addWidget(b);
  auto* moveRow = new QHBoxLayout;
  for (QPushButton* b : {m_previous, m_next, m_fromFolder, m_build, close}) moveRow->addWidget(b);
  // The two rows have no parent until addLayout hands them to this layout, which owns them from
  // then on.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(m_wordLabel);
  layout->addWidget(m_progressLabel);
  layout->addLayout(takeRow);
  layout->addWidget(m_statusLabel);
  layout->addStretch();
  layout->addLayout(moveRow);

  connect(m_record, &QPushButton::clicked, this, &VoiceTrainingDialog::Record);
  connect(m_redo, &QPushButton::clicked, this, &VoiceTrainingDialog::Redo);
  connect(m_play, &QPushButton::clicked, this, &VoiceTrainingDialog::PlayBack);
  connect(m_fromFiles, &QPushButton::clicked, this, &VoiceTrainingDialog::ChooseFiles);
  connect(m_fromFolder, &QPushButton::clicked, this, &VoiceTrainingDialog::ChooseFolder);
  connect(m_previous, &QPushButton::clicked, this, &VoiceTrainingDialog::PreviousWord);
  connect(m_next, &QPushButton::clicked, this, &VoiceTrainingDialog::NextWord);
  connect(m_build, &QPushButton::clicked, this, [this] { BuildTable(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // The timer is only set up here; StartRecording starts it and FinishRecording stops it.
  connect(&m_poll, &QTimer::timeout, this, &VoiceTrainingDialog::Poll);
  m_poll.setInterval(kPollMilliseconds);

  // The dialog still opens without a takes folder, but UpdateButtons then leaves everything that
  // would add or use takes disabled.
  if (m_takesFolder.empty() || m_tablePath.empty())
    ShowStatus(tr("Neither XDG_DATA_HOME nor HOME is set: there is nowhere to keep your takes."));
  // Comes last because it fills the labels and sets the buttons, which must all exist by now.
  ShowWord(0);
}

// The input is borrowed and outlives the dialog, so a recording still running is stopped here;
// what it had gathered is dropped and no take is written.
VoiceTrainingDialog::~VoiceTrainingDialog() {
  m_poll.stop();
  if (m_recording) m_input->Stop();
  m_playback.Release();
}

std::string VoiceTrainingDialog::TakePath(int wordIndex, int take) const {
  return m_takesFolder + "/" + TakeFileName(wordIndex, std::to_string(take));
}

// Counts up from take 1 and stops at the first number with no file, so takes must be numbered
// without gaps to be counted. With files 1, 2 and 4 the answer is 2, and the next new take becomes
// 3. A file that cannot be examined ends the count as a missing one does, and without a takes
// folder the count is 0.
int VoiceTrainingDialog::TakesOf(int wordIndex) const {
  int takes = 0;
  std::error_code ec;
  while (!m_takesFolder.empty() && std::filesystem::exists(TakePath(wordIndex, takes + 1), ec)) ++takes;
  return takes;
}

QString VoiceTrainingDialog::statusText() const { return m_statusLabel->text(); }
QString VoiceTrainingDialog::wordText() const { return m_wordLabel->text(); }
QString VoiceTrainingDialog::progressText() const { return m_progressLabel->text(); }

void VoiceTrainingDialog::ShowStatus(const QString& text) {
  m_statusLabel->setText(text);
  FitToText();
}

void VoiceTrainingDialog::FitToText() {
  // Before the window is first shown its size is not yet its own: showing it fits it then.
  if (!isVisible()) return;
  QLayout* box = layout();
  // A changed label only asks for a new layout later; activating it now makes the measurement
  // below use the new text.
  box->activate();
  // Wrapped labels need more height the narrower the window is, so the height is asked for at the
  // present width.
  const int needed = box->hasHeightForWidth() ? box->totalHeightForWidth(width()) : box->totalSizeHint().height();
  // Only ever grows: a shorter message afterwards leaves the size alone, as does a window the
  // person has already made larger.
  if (needed > height()) resize(width(), needed);
}

bool VoiceTrainingDialog::MakeFolderFor(const std::string& folder) {
  std::error_code ec;
  // create_directories returns false for a folder that already exists, with no error set, so a
  // clear `ec` counts as success. An empty name also passes: it is what parent_path gives for a
  // file name without a folder, where there is nothing to make.
  if (folder.empty() || std::filesystem::create_directories(folder, ec) || !ec) return true;
  ShowStatus(tr("%1: the folder cannot be made: %2")
                 .arg(QString::fromStdString(folder), QString::fromStdString(ec.message())));
  return false;
}

void VoiceTrainingDialog::ShowWord(int wordIndex) {
  // The range check lets NextWord and PreviousWord pass their neighbour unchecked: at word 0,
  // PreviousWord asks for -1 and nothing changes.
  if (m_recording || wordIndex < 0 || wordIndex >= kCommandWordCount) return;
  m_word = wordIndex;
  // The device's word, characters and pinyin: 帮助(bangzhu).
  m_wordLabel->setText(WordName(wordIndex));
  UpdateButtons();
}

// Works everything out afresh from the disk and m_recording, so it must be called after each
// change to either; no button is set anywhere else.
void VoiceTrainingDialog::UpdateButtons() {
  int done = 0;
  // The comparison adds 1 for a word with at least one take and 0 otherwise, so this counts words,
  // not takes.
  for (int w = 0; w < kCommandWordCount; ++w) done += TakesOf(w) > 0;
  const int takes = TakesOf(m_word);
  QString progress = tr("Word %1 of %2 · takes of this word: %3 · words with a take: %4")
                         .arg(m_word + 1)
                         .arg(kCommandWordCount)
                         .arg(takes)
                         .arg(done);
  if (takes == 0) progress += u'\n' + tr("Without a take, this word keeps its built-in templates.");
  m_progressLabel->setText(progress);
  const bool idle = !m_recording && !m_takesFolder.empty();
  m_record->setEnabled(idle);
  m_redo->setEnabled(idle && takes > 0);
  // Needs no check of the folder, unlike `idle`: without one, TakesOf has already given 0.
  m_play->setEnabled(!m_recording && takes > 0);
  m_previous->setEnabled(!m_recording && m_word > 0);
  m_next->setEnabled(!m_recording && m_word + 1 < kCommandWordCount);
  m_fromFiles->setEnabled(idle);
  m_fromFolder->setEnabled(idle);
  m_build->setEnabled(idle && done > 0);
  FitToText();
}

// With three takes kept, Record aims at number 4 and Redo at number 3.
void VoiceTrainingDialog::Record() { StartRecording(TakesOf(m_word) + 1); }

// With no take yet the count is 0, and max turns that into take 1, so Redo then does the same as
// Record.
void VoiceTrainingDialog::Redo() { StartRecording(std::max(1, TakesOf(m_word))); }

void VoiceTrainingDialog::StartRecording(int take) {
  if (m_recording || m_takesFolder.empty()) return;
  // Playback is let go before the microphone opens, so that an earlier take does not sound into
  // the new one.
  m_playback.Release();
  std::string error;
  // A failed start returns before any state changes, so the dialog stays idle and the buttons stay
  // as they were.
  if (!m_input->Start(error)) {
    ShowStatus(QString::fromStdString(error) + u'\n' +
               tr("You can take the recordings from wave files instead: From files… or From a folder…"));
    return;
  }
  // A fresh recorder, so that neither samples nor heard speech carry over from the recording
  // before.
  m_recorder = TakeRecorder{};
  // The number is fixed now and used again when the file is written; it is what tells a redo from
  // a new take.
  m_recordingTake = take;
  m_recording = true;
  ShowStatus(tr("Recording take %1: say the word now.").arg(take));
  UpdateButtons();
  m_poll.start();
}

void VoiceTrainingDialog::Poll() {
  // Poll is public, so it may be called with no recording under way; the input is not read then.
  if (!m_recording) return;
  m_recorder.Add(m_input->Read());
  // The recorder decides when the take is over. It is asked once per tick, so the end is noticed
  // up to about 50 ms late.
  if (m_recorder.Complete()) FinishRecording();
}

void VoiceTrainingDialog::FinishRecording() {
  m_poll.stop();
  m_input->Stop();
  // Must be cleared before UpdateButtons and PlayBack run below: the first would keep the buttons
  // disabled and the second would return at once.
  m_recording = false;
  // Returns before anything is written, so a silent redo leaves the earlier take in place.
  if (!m_recorder.HeardSpeech()) {
    ShowStatus(tr("Nothing was heard: speak closer to the microphone and record again."));
    UpdateButtons();
    return;
  }
  std::string error;
  if (!MakeFolderFor(m_takesFolder) ||
      !WriteMonoWave16(TakePath(m_word, m_recordingTake), kRecordingRate, m_recorder.samples(), error)) {
    // `error` is still empty when the folder could not be made; MakeFolderFor has then shown its
    // own message, which must not be overwritten with a blank one.
    if (!error.empty()) ShowStatus(QString::fromStdString(error));
    UpdateButtons();
    return;
  }
  // The length is samples divided by rate, and the cast keeps the fraction: 24000 samples at 16000
  // a second show as 1.5 s.
  ShowStatus(tr("Take %1 kept (%2 s); it plays back now.")
                 .arg(m_recordingTake)
                 .arg(static_cast<double>(m_recorder.samples().size()) / kRecordingRate, 0, 'f', 1));
  UpdateButtons();
  PlayBack();
}

void VoiceTrainingDialog::PlayBack() {
  // Plays the highest take counted, which is the newest one after Record and the replaced one
  // after Redo.
  const int takes = TakesOf(m_word);
  if (m_recording || takes == 0) return;
  // A failed playback (no speakers) leaves the take as it is.
  if (m_playback.Load(TakePath(m_word, takes))) m_playback.Play();
}

// The number is counted from disk on each call, so files taken in one batch follow on from each
// other: with two takes kept, the next two become 3 and 4.
TakeCopy VoiceTrainingDialog::TakeFile(int wordIndex, const std::string& path, std::string& why) {
  return CopyTake(path, TakePath(wordIndex, TakesOf(wordIndex) + 1), why);
}

void VoiceTrainingDialog::TakeFiles(const QStringList& files) {
  if (m_recording || m_takesFolder.empty() || !MakeFolderFor(m_takesFolder)) return;
  int kept = 0;
  QStringList refused;
  QString stopped;
  for (const QString& file : files) {
    std::string why;
    // A refused file is noted and the loop goes on, since the next may be fine. Any other failure
    // ends the batch, and its reason is kept apart to explain why the remaining files were left.
    const TakeCopy copy = TakeFile(m_word, QFile::encodeName(file).toStdString(), why);
    if (copy == TakeCopy::kKept)
      ++kept;
    else if (copy == TakeCopy::kRefused)
      refused << tr("%1: %2").arg(QFileInfo(file).fileName(), QString::fromStdString(why));
    else {
      stopped = QString::fromStdString(why);
      break;
    }
  }
  UpdateButtons();
  ShowTakenFromFiles(kept, refused, stopped);
}

void VoiceTrainingDialog::TakeFolder(const QString& folder) {
  if (m_recording || m_takesFolder.empty()) return;
  const std::string from = QFile::encodeName(folder).toStdString();
  std::error_code ec;
  // Compares the folders themselves rather than their spelling, so a link or a path with ".." is
  // recognised too. Without this, importing the takes folder would copy each take in again as a
  // further one. A comparison that fails, as when the takes folder does not exist yet, counts as
  // different.
  if (std::filesystem::equivalent(from, m_takesFolder, ec)) {
    ShowStatus(tr("%1 is where your takes are kept already.").arg(LocalPath(folder)));
    return;
  }
  std::vector<std::string> names;
  std::string error;
  if (!ListWaveFiles(from, names, error)) {
    ShowStatus(QString::fromStdString(error));
    return;
  }
  if (names.empty()) {
    ShowStatus(tr("%1 holds no wave file.").arg(LocalPath(folder)));
    return;
  }
  // Made only once there is something to import, so a wrong or empty choice leaves no new folder
  // behind.
  if (!MakeFolderFor(m_takesFolder)) return;
  int kept = 0;
  QStringList refused;
  QString stopped;
  for (const std::string& name : names) {
    const QString shown = QString::fromLocal8Bit(name);
    const int word = WordOfTakeFile(name);
    // A name that gives no word is listed with the refusals and costs only that file.
    if (word < 0) {
      refused << tr("%1: the name matches no word (<pinyin>_<anything>.wav)").arg(shown);
      continue;
    }
    std::string why;
    const TakeCopy copy = TakeFile(word, from + "/" + name, why);
    if (copy == TakeCopy::kKept)
      ++kept;
    else if (copy == TakeCopy::kRefused)
      refused << tr("%1: %2").arg(shown, QString::fromStdString(why));
    else {
      stopped = QString::fromStdString(why);
      break;
    }
  }
  UpdateButtons();
  ShowTakenFromFiles(kept, refused, stopped);
}

void VoiceTrainingDialog::ShowTakenFromFiles(int kept, const QStringList& refused, const QString& stopped) {
  QString text = tr("Takes kept from files: %1.").arg(kept);
  // The number in brackets is the full count even where Listed shortens the names: eight refusals
  // read (8), five names, then "… and 3 more".
  if (!refused.isEmpty()) text += u'\n' + tr("Files not taken (%1):").arg(refused.size()) + u'\n' + Listed(refused);
  if (!stopped.isEmpty()) text += u'\n' + tr("The rest were not taken: %1").arg(stopped);
  ShowStatus(text);
}

void VoiceTrainingDialog::ChooseFiles() {
  const QStringList files = QFileDialog::getOpenFileNames(this, tr("Takes of %1").arg(WordName(m_word)),
                                                          LastUsedFolder(), tr("Wave files (*.wav *.WAV)"));
  // Cancelling gives an empty list; returning here also leaves the remembered folder as it was.
  if (files.isEmpty()) return;
  RememberFolderOf(files.front());
  TakeFiles(files);
}

void VoiceTrainingDialog::ChooseFolder() {
  const QString folder = QFileDialog::getExistingDirectory(this, tr("A folder of takes"), LastUsedFolder());
  if (folder.isEmpty()) return;
  // ChooseFiles passes the path of a file here. The added "." takes the place of a file inside the
  // chosen folder, so that this folder is remembered and not the one above it.
  RememberFolderOf(QDir(folder).filePath(QStringLiteral(".")));
  TakeFolder(folder);
}

// Nothing is written until enrolment has given a table that is not empty, so on the earlier
// failures a table made before stays as it is.
bool VoiceTrainingDialog::BuildTable() {
  if (m_recording || m_takesFolder.empty()) return false;
  const QString noTake = tr("No word has a usable take yet: there is no table to write.");
  std::error_code ec;
  // Only a folder known to be absent is answered here; if looking it up fails, enrolment goes
  // ahead and reports its own error.
  if (!std::filesystem::exists(m_takesFolder, ec) && !ec) {
    ShowStatus(noTake);
    return false;
  }
  Enrolment enrolment;
  std::string error;
  if (!EnrolFolder(m_takesFolder, enrolment, error, MissingWords::kKeepBuiltIn)) {
    ShowStatus(QString::fromStdString(error));
    return false;
  }
  QStringList refused;
  for (const RefusedTake& r : enrolment.refused)
    refused << tr("%1: %2").arg(QString::fromLocal8Bit(r.file), QString::fromStdString(r.reason));
  const QString refusals =
      refused.isEmpty() ? QString() : u'\n' + tr("Takes not used (%1):").arg(refused.size()) + u'\n' + Listed(refused);
  // The refusals are added to the message, since they may be the reason that no take was usable.
  if (enrolment.table.empty()) {
    ShowStatus(noTake + refusals);
    return false;
  }
  if (!MakeFolderFor(std::filesystem::path(m_tablePath).parent_path().string())) return false;
  if (!WriteTemplateTable(m_tablePath, enrolment.table, error)) {
    ShowStatus(QString::fromStdString(error));
    return false;
  }
  // Summed over all words: one with 3 of 3 recognised and one with 1 of 2 give "4 of 5". When no
  // take was tried the sentence is left out, rather than reading "0 of 0".
  int tried = 0, recognised = 0;
  for (const EnrolledWord& w : enrolment.words) {
    tried += w.leaveOneOutTried;
    recognised += w.leaveOneOutRecognised;
  }
  QString text = tr("Your table is made: %1. The voice pane answers with it from now on.")
                     .arg(QString::fromLocal8Bit(m_tablePath));
  if (tried > 0) text += u' ' + tr("Each take recognised with itself left out: %1 of %2.").arg(recognised).arg(tried);
  const std::vector<int> missing = enrolment.WordsWithoutTakes();
  if (!missing.empty()) {
    QStringList words;
    // Unbroken names make the list wrap between words and not inside one.
    for (int w : missing) words << UnbrokenWordName(w);
    text += u'\n' + tr("Words without a usable take, which keep their built-in templates (%1): %2.")
                        .arg(missing.size())
                        .arg(words.join(tr(", ")));
  }
  ShowStatus(text + refusals);
  return true;
}

}  // namespace orvane
