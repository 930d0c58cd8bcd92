// CVoicePane: the pane that demonstrates voice command recognition. Its command picks a wave
// file, plays it, recognises the spoken command with the voice core, writes the word into the
// device's status line and plots the waveform, the input's spectrogram and that of the closest
// stored template. A recording the device does not analyse as it sounds (stereo, another rate) is
// answered all the same, with a note for the host (fileNote()). Dragging anywhere on it moves the
// device window.
#pragma once

#include <memory>

#include "widgetkit/pane.h"
#include "imaging/dib_image.h"
#include "voice/active_templates.h"
#include "voice/feature_sequence.h"
#include "voice/voice_command.h"
#include "voice/wave_clip.h"

namespace orvane {

class CVoicePane : public CPane {
  Q_OBJECT

 public:
  // The waveform plot's size.
  static constexpr int kWaveWidth = 399;
  static constexpr int kWaveHeight = 57;

  // Plays on the default output device.
  explicit CVoicePane(QWidget* parent = nullptr);
  ~CVoicePane() override;

  // Pick (or take `file`), play and recognise a recording: true when a 16-bit recording was
  // recognised and plotted.
  bool OpenAndRecognize(const std::optional<std::string>& file = std::nullopt);
  bool RunCommand(const std::optional<std::string>& file) override { return OpenAndRecognize(file); }

  // Where recordings are played (borrowed; null plays nothing). For hosts and tests.
  void SetAudioOutput(AudioOutput* output) { m_clip.SetAudioOutput(output); }

  const WaveClip& clip() const { return m_clip; }
  // The table of the last recognition (the user's own when present and sound).
  const ActiveTemplates& templates() const { return m_templates; }
  const DibImage& waveformImage() const { return m_waveform; }
  const DibImage& inputSpectrogram() const { return m_inputSpectrogram; }
  const DibImage& templateSpectrogram() const { return m_templateSpectrogram; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // The waveform and the two spectrograms of a recognised recording.
  void PlotResult(const VoiceCommandResult& result);
  void PlotWaveform();
  // A frame count x kBandsPerFrame image of the sequence's bands; the last column stays black.
  static void PlotSpectrogram(DibImage& image, uint32_t frameCount, const uint8_t* values);

  std::unique_ptr<AudioOutput> m_defaultOutput;
  ActiveTemplates m_templates;
  // The refusal of the user's table last shown, so a damaged table is reported once, not at every word.
  std::string m_shownRefusal;
  WaveClip m_clip;
  DibImage m_waveform;
  DibImage m_inputSpectrogram;
  DibImage m_templateSpectrogram;
};

}  // namespace orvane
