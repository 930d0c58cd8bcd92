#include "panes/voice_pane.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "imaging/dib_qimage.h"
#include "voice/command_templates.h"
#include "voice/qt_audio_output.h"
#include "voice/voice_command.h"
#include "widgetkit/halftone_stretch.h"
#include "widgetkit/text_at.h"
#include "widgetkit/user_prompts.h"
#include "widgetkit/window_drag.h"

namespace orvane {

CVoicePane::CVoicePane(QWidget* parent)
    : CPane(parent), m_defaultOutput(std::make_unique<QtAudioOutput>()), m_clip(m_defaultOutput.get()) {
  setCursor(Qt::SizeAllCursor);
  m_waveform.Create(kWaveWidth, kWaveHeight, 24);
}

CVoicePane::~CVoicePane() {
  // Stop playing before the output goes.
  m_clip.Release();
}

bool CVoicePane::OpenAndRecognize() {
  // Stops a recording that still plays.
  if (!m_clip.IsEmpty()) m_clip.Release();
  UserPrompts& prompts = Prompts();
  static const std::vector<FileFilter> kFilters = {
      {QStringLiteral("Waves (*.wav;*.wave)"), QStringLiteral("*.wav;*.wave")},
      {QStringLiteral("All fils (*.*)"), QStringLiteral("*.*")},
  };
  QString path;
  if (!prompts.OpenFile(this, kFilters, &path)) return false;

  VoiceCommandResult result;
  // Played as loaded; a failed playback (no device) is ignored.
  const VoiceOutcome outcome = RecognizeVoiceCommand(m_clip, QFile::encodeName(path).toStdString(), true, result);
  if (outcome != VoiceOutcome::kRecognized) {
    prompts.Message(this, QString::fromLatin1(VoiceOutcomeMessage(outcome)));
    return false;
  }
  if (m_pStatus) m_pStatus->SetText(result.status);

  PlotWaveform();
  const CommandTemplate& best = CommandTemplates()[result.template_index];
  m_inputSpectrogram.Destroy();
  if (m_inputSpectrogram.Create(static_cast<int32_t>(result.utterance.frame_count), 8, 24))
    PlotSpectrogram(m_inputSpectrogram, result.utterance.frame_count, result.utterance.values.data());
  m_templateSpectrogram.Destroy();
  if (best.frame_count > 0 && m_templateSpectrogram.Create(best.frame_count, 8, 24))
    PlotSpectrogram(m_templateSpectrogram, static_cast<uint32_t>(best.frame_count), best.values);
  repaint();
  return true;
}

void CVoicePane::PlotWaveform() {
  QPainter* dc = m_waveform.LendDc();
  if (dc == nullptr) return;
  dc->fillRect(0, 0, kWaveWidth, kWaveHeight, Qt::white);
  const QColor pen(80, 150, 80);
  // The rescaled samples, kWaveWidth columns of `step` each.
  const uint32_t step = m_clip.SampleCount() / kWaveWidth;
  for (int x = 0; x < kWaveWidth; ++x) {
    int32_t p = 0, q = 0;
    m_clip.Envelope(static_cast<uint32_t>(x) * step, step, p, q);
    int32_t top = p * 43 / 65536;
    int32_t bottom = q * 43 / 65536;
    if (top < 1) top = 1;
    if (bottom > -1) bottom = -1;
    // The line (x, 28 - top) to (x, 28 - bottom), its end point left out.
    dc->fillRect(x, 28 - top, 1, top - bottom, pen);
  }
  m_waveform.ReturnDc();
}

void CVoicePane::PlotSpectrogram(DibImage& image, uint32_t frameCount, const uint8_t* values) {
  for (uint32_t j = 0; j + 1 < frameCount; ++j) {
    for (int k = 0; k < 8; ++k) {
      const uint8_t v = values[j * 8 + static_cast<uint32_t>(k)];
      // Row 0 at the top holds the lowest band; pixels are blue, green, red.
      uint8_t* pixel = image.Bits() + static_cast<int64_t>(k) * image.Pitch() + j * 3;
      pixel[0] = static_cast<uint8_t>(v / 2);
      pixel[1] = v;
      pixel[2] = static_cast<uint8_t>(v / 2);
    }
  }
}

void CVoicePane::paintEvent(QPaintEvent*) {
  const int w = width();
  const int h = height();
  QPainter painter(this);
  painter.fillRect(0, 0, w, h, Qt::white);
  if (m_pFont) painter.setFont(*m_pFont);
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::white);
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(Qt::white);

  // Rectangles with right and bottom edges exclusive.
  const auto frame = [&](int left, int top, int right, int bottom) {
    painter.drawRect(left, top, right - left - 1, bottom - top - 1);
  };
  frame(0, 5, w, 70);
  frame(0, 76, w / 2 - 1, h);
  frame(w / 2 + 1, 76, w, h);
  TextAt(painter, 10, 0, QStringLiteral("原始输入波形"));
  TextAt(painter, 10, 71, QStringLiteral("输入波形的FFT谱"));
  TextAt(painter, w / 2 + 11, 71, QStringLiteral("最接近的样本FFT谱"));

  m_waveform.Draw(&painter, 2, 11, kWaveWidth, kWaveHeight, 0, 0, kWaveWidth, kWaveHeight);
  // Stretched in the halftone manner: each frame and band a block of its own colour.
  const auto stretched = [&](const DibImage& plot, int x, int y, int plotWidth, int plotHeight) {
    if (plot.Bitmap() == nullptr || plotWidth < 1 || plotHeight < 1) return;
    painter.drawImage(QPoint(x, y), HalftoneStretch(DisplayedImage(*plot.Bitmap()), plotWidth, plotHeight));
  };
  stretched(m_inputSpectrogram, 2, 82, w / 2 - 5, h - 84);
  stretched(m_templateSpectrogram, w / 2 + 3, 82, w - w / 2 - 5, h - 84);
}

void CVoicePane::mousePressEvent(QMouseEvent* event) {
  // Dragging anywhere on the pane moves the device window.
  if (event->button() == Qt::LeftButton) DragWindow(this);
}

}  // namespace orvane
