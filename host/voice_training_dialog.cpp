#include "host/voice_training_dialog.h"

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

namespace orvane {

namespace {

// How often the recording is collected from the input.
constexpr int kPollMilliseconds = 50;

}  // namespace

void VoiceTrainingDialog::Run(QWidget* parent) {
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
  setWindowTitle(QStringLiteral("Train my voice"));
  m_wordLabel = new QLabel(this);
  QFont big = m_wordLabel->font();
  big.setPointSize(big.pointSize() * 2);
  m_wordLabel->setFont(big);
  m_wordLabel->setAlignment(Qt::AlignCenter);
  m_progressLabel = new QLabel(this);
  m_statusLabel = new QLabel(this);
  m_statusLabel->setWordWrap(true);
  m_record = new QPushButton(QStringLiteral("&Record"), this);
  m_redo = new QPushButton(QStringLiteral("Re&do"), this);
  m_play = new QPushButton(QStringLiteral("&Play"), this);
  m_previous = new QPushButton(QStringLiteral("P&revious"), this);
  m_next = new QPushButton(QStringLiteral("&Next"), this);
  m_build = new QPushButton(QStringLiteral("&Build my table"), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);

  auto* takeRow = new QHBoxLayout;
  for (QPushButton* b : {m_record, m_redo, m_play}) takeRow->addWidget(b);
  auto* moveRow = new QHBoxLayout;
  for (QPushButton* b : {m_previous, m_next, m_build, close}) moveRow->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Say each word after pressing Record; recording stops when you "
                                              "fall silent, or after two seconds. Two or more takes of each "
                                              "word recognise better than one."),
                               this));
  layout->addWidget(m_wordLabel);
  layout->addWidget(m_progressLabel);
  layout->addLayout(takeRow);
  layout->addWidget(m_statusLabel);
  layout->addLayout(moveRow);
  qobject_cast<QLabel*>(layout->itemAt(0)->widget())->setWordWrap(true);

  connect(m_record, &QPushButton::clicked, this, &VoiceTrainingDialog::Record);
  connect(m_redo, &QPushButton::clicked, this, &VoiceTrainingDialog::Redo);
  connect(m_play, &QPushButton::clicked, this, &VoiceTrainingDialog::PlayBack);
  connect(m_previous, &QPushButton::clicked, this, &VoiceTrainingDialog::PreviousWord);
  connect(m_next, &QPushButton::clicked, this, &VoiceTrainingDialog::NextWord);
  connect(m_build, &QPushButton::clicked, this, [this] { BuildTable(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(&m_poll, &QTimer::timeout, this, &VoiceTrainingDialog::Poll);
  m_poll.setInterval(kPollMilliseconds);

  if (m_takesFolder.empty() || m_tablePath.empty())
    ShowStatus(QStringLiteral("Neither XDG_DATA_HOME nor HOME is set: there is nowhere to keep your takes."));
  ShowWord(0);
}

VoiceTrainingDialog::~VoiceTrainingDialog() {
  m_poll.stop();
  if (m_recording) m_input->Stop();
  m_playback.Release();
}

std::string VoiceTrainingDialog::TakePath(int wordIndex, int take) const {
  return m_takesFolder + "/" + TakeFileName(wordIndex, std::to_string(take));
}

int VoiceTrainingDialog::TakesOf(int wordIndex) const {
  int takes = 0;
  std::error_code ec;
  while (!m_takesFolder.empty() && std::filesystem::exists(TakePath(wordIndex, takes + 1), ec)) ++takes;
  return takes;
}

QString VoiceTrainingDialog::statusText() const { return m_statusLabel->text(); }
QString VoiceTrainingDialog::wordText() const { return m_wordLabel->text(); }

void VoiceTrainingDialog::ShowStatus(const QString& text) { m_statusLabel->setText(text); }

bool VoiceTrainingDialog::MakeFolderFor(const std::string& folder) {
  std::error_code ec;
  if (folder.empty() || std::filesystem::create_directories(folder, ec) || !ec) return true;
  ShowStatus(QStringLiteral("%1: the folder cannot be made: %2")
                 .arg(QString::fromStdString(folder), QString::fromStdString(ec.message())));
  return false;
}

void VoiceTrainingDialog::ShowWord(int wordIndex) {
  if (m_recording || wordIndex < 0 || wordIndex >= kCommandWordCount) return;
  m_word = wordIndex;
  // The device's word, characters and pinyin: 帮助(bangzhu).
  m_wordLabel->setText(QString::fromStdString(gbk::ToUtf8(CommandWord(wordIndex))));
  UpdateButtons();
}

void VoiceTrainingDialog::UpdateButtons() {
  int done = 0;
  for (int w = 0; w < kCommandWordCount; ++w) done += TakesOf(w) > 0;
  const int takes = TakesOf(m_word);
  m_progressLabel->setText(QStringLiteral("Word %1 of %2 · takes of this word: %3 · words with a take: %4")
                               .arg(m_word + 1)
                               .arg(kCommandWordCount)
                               .arg(takes)
                               .arg(done));
  const bool idle = !m_recording && !m_takesFolder.empty();
  m_record->setEnabled(idle);
  m_redo->setEnabled(idle && takes > 0);
  m_play->setEnabled(!m_recording && takes > 0);
  m_previous->setEnabled(!m_recording && m_word > 0);
  m_next->setEnabled(!m_recording && m_word + 1 < kCommandWordCount);
  m_build->setEnabled(idle && done == kCommandWordCount);
}

void VoiceTrainingDialog::Record() { StartRecording(TakesOf(m_word) + 1); }

void VoiceTrainingDialog::Redo() { StartRecording(std::max(1, TakesOf(m_word))); }

void VoiceTrainingDialog::StartRecording(int take) {
  if (m_recording || m_takesFolder.empty()) return;
  m_playback.Release();
  std::string error;
  if (!m_input->Start(error)) {
    ShowStatus(QString::fromStdString(error));
    return;
  }
  m_recorder = TakeRecorder{};
  m_recordingTake = take;
  m_recording = true;
  ShowStatus(QStringLiteral("Recording take %1: say the word now.").arg(take));
  UpdateButtons();
  m_poll.start();
}

void VoiceTrainingDialog::Poll() {
  if (!m_recording) return;
  m_recorder.Add(m_input->Read());
  if (m_recorder.Complete()) FinishRecording();
}

void VoiceTrainingDialog::FinishRecording() {
  m_poll.stop();
  m_input->Stop();
  m_recording = false;
  if (!m_recorder.HeardSpeech()) {
    ShowStatus(QStringLiteral("Nothing was heard: speak closer to the microphone and record again."));
    UpdateButtons();
    return;
  }
  std::string error;
  if (!MakeFolderFor(m_takesFolder) ||
      !WriteMonoWave16(TakePath(m_word, m_recordingTake), kRecordingRate, m_recorder.samples(), error)) {
    if (!error.empty()) ShowStatus(QString::fromStdString(error));
    UpdateButtons();
    return;
  }
  ShowStatus(QStringLiteral("Take %1 kept (%2 s); it plays back now.")
                 .arg(m_recordingTake)
                 .arg(static_cast<double>(m_recorder.samples().size()) / kRecordingRate, 0, 'f', 1));
  UpdateButtons();
  PlayBack();
}

void VoiceTrainingDialog::PlayBack() {
  const int takes = TakesOf(m_word);
  if (m_recording || takes == 0) return;
  // A failed playback (no speakers) leaves the take as it is.
  if (m_playback.Load(TakePath(m_word, takes))) m_playback.Play();
}

bool VoiceTrainingDialog::BuildTable() {
  if (m_recording || m_takesFolder.empty()) return false;
  Enrolment enrolment;
  std::string error;
  if (!EnrolFolder(m_takesFolder, enrolment, error)) {
    ShowStatus(QString::fromStdString(error));
    return false;
  }
  const std::vector<int> missing = enrolment.WordsWithoutTakes();
  if (!missing.empty()) {
    ShowWord(missing.front());
    ShowStatus(QStringLiteral("%1 word(s) have no usable take yet, the first shown here; the table is not made.")
                   .arg(missing.size()));
    return false;
  }
  if (!MakeFolderFor(std::filesystem::path(m_tablePath).parent_path().string())) return false;
  if (!WriteTemplateTable(m_tablePath, enrolment.table, error)) {
    ShowStatus(QString::fromStdString(error));
    return false;
  }
  int tried = 0, recognised = 0;
  for (const EnrolledWord& w : enrolment.words) {
    tried += w.leaveOneOutTried;
    recognised += w.leaveOneOutRecognised;
  }
  QString text = QStringLiteral("Your table is made: %1. The voice pane answers with it from now on.")
                     .arg(QString::fromStdString(m_tablePath));
  if (tried > 0)
    text += QStringLiteral(" Each take recognised with itself left out: %1 of %2.").arg(recognised).arg(tried);
  if (!enrolment.refused.empty())
    text += QStringLiteral(" %1 take(s) could not be used, for example %2: %3.")
                .arg(enrolment.refused.size())
                .arg(QString::fromStdString(enrolment.refused.front().file),
                     QString::fromStdString(enrolment.refused.front().reason));
  ShowStatus(text);
  return true;
}

}  // namespace orvane
