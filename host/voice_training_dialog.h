// "Train my voice": walks through the fifty command words, records takes of
// each from the microphone or takes them from wave files, plays them back, and
// makes the user's own template table from them as `orvane enroll` does: the
// words without a usable take keep their built-in templates. Takes are kept as
// wave files in the user's takes folder, so training can stop and go on later.
// Its texts are word-wrapped and the window grows to show each message whole.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <string>

#include "voice/active_templates.h"
#include "voice/audio_input.h"
#include "voice/audio_output.h"
#include "voice/enrollment.h"
#include "voice/take_recorder.h"
#include "voice/wave_clip.h"

class QLabel;
class QPushButton;

namespace orvane {

class VoiceTrainingDialog : public QDialog {
  Q_OBJECT

 public:
  // Opens the dialog on the default microphone and speakers, modal over
  // `parent`, and returns when it is closed. For the host's menu entry.
  static void Run(QWidget* parent);

  // Borrows `input` and `output` (tests give fakes); the folders follow `env`.
  VoiceTrainingDialog(AudioInput* input, AudioOutput* output, const UserDataEnvironment& env,
                      QWidget* parent = nullptr);
  ~VoiceTrainingDialog() override;

  // The actions behind the buttons, for the buttons and for tests.
  void ShowWord(int wordIndex);
  void NextWord() { ShowWord(m_word + 1); }
  void PreviousWord() { ShowWord(m_word - 1); }
  // Records a new take of the shown word, or again its last take (redo).
  void Record();
  void Redo();
  void PlayBack();
  // Gathers what the input has recorded; the timer calls it while recording.
  void Poll();
  // New takes of the shown word from wave files, each checked as enrolment
  // checks its takes; what cannot be a take is named with the reason.
  void TakeFiles(const QStringList& files);
  // New takes from a folder's wave files named as `orvane enroll` takes them
  // (<pinyin>_<anything>.wav), each of the word its name gives, checked the same way.
  void TakeFolder(const QString& folder);
  // Makes the table from every take kept, the words without a usable take
  // keeping their built-in templates (named in the message); false (with the
  // reason shown) when no word has a usable take or the table cannot be written.
  bool BuildTable();

  int word() const { return m_word; }
  bool IsRecording() const { return m_recording; }
  int TakesOf(int wordIndex) const;
  std::string TakePath(int wordIndex, int take) const;
  const std::string& takesFolder() const { return m_takesFolder; }
  const std::string& tablePath() const { return m_tablePath; }
  QString statusText() const;
  QString wordText() const;
  QString progressText() const;

 private:
  void StartRecording(int take);
  void FinishRecording();
  void ChooseFiles();
  void ChooseFolder();
  // Copies one recording in as the next take of `wordIndex` (the takes folder made); `why` says why not.
  TakeCopy TakeFile(int wordIndex, const std::string& path, std::string& why);
  // What came of taking recordings from files: `kept` takes, the files refused with their reasons,
  // and why the rest were not taken when a take could not be written.
  void ShowTakenFromFiles(int kept, const QStringList& refused, const QString& stopped);
  void ShowStatus(const QString& text);
  // Grows the window to what its word-wrapped texts need at its width: a window keeps its size
  // when a label's text grows, and the label would be clipped.
  void FitToText();
  // Makes folder (and those above it) for a file to be kept there; false, with a message naming
  // the folder and the system's reason, when it cannot be made.
  bool MakeFolderFor(const std::string& folder);
  void UpdateButtons();

  AudioInput* m_input;
  AudioOutput* m_output;
  std::string m_takesFolder;
  std::string m_tablePath;
  int m_word = 0;
  bool m_recording = false;
  int m_recordingTake = 0;  // 1-based number of the take being recorded
  TakeRecorder m_recorder;
  WaveClip m_playback;
  QTimer m_poll;
  QLabel* m_wordLabel = nullptr;
  QLabel* m_progressLabel = nullptr;
  QLabel* m_statusLabel = nullptr;
  QPushButton* m_record = nullptr;
  QPushButton* m_redo = nullptr;
  QPushButton* m_play = nullptr;
  QPushButton* m_fromFiles = nullptr;
  QPushButton* m_previous = nullptr;
  QPushButton* m_next = nullptr;
  QPushButton* m_fromFolder = nullptr;
  QPushButton* m_build = nullptr;
};

}  // namespace orvane
