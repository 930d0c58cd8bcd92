#include "panes/voice_pane.h"

#include <QFile>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <iterator>

#include "imaging/dib_qimage.h"
#include "voice/qt_audio_output.h"
#include "voice/recording_form.h"
#include "voice/voice_command.h"
#include "widgetkit/halftone_stretch.h"
#include "widgetkit/text_at.h"
#include "widgetkit/user_prompts.h"
#include "widgetkit/window_drag.h"

namespace orvane {

namespace {

// Every plot is true colour.
constexpr int kPlotBitsPerPixel = 24;
constexpr int kPlotBytesPerPixel = kPlotBitsPerPixel / 8;
// The waveform: a full-scale sample (of 65536 steps) reaches 43 rows from the middle row.
constexpr int kWaveMiddleRow = 28;
constexpr int kWaveRowsAtFullScale = 43;
constexpr int kSampleSteps = 65536;
// Where the plots stand in the pane.
constexpr QPoint kWaveOrigin(2, 11);
constexpr int kWaveFrameTop = 5;
constexpr int kWaveFrameBottom = 70;
constexpr int kSpectrogramFrameTop = 76;
constexpr int kSpectrogramLabelTop = 71;
constexpr int kSpectrogramTop = 82;
constexpr int kLabelIndent = 10;
// A plot keeps this far inside its frame on each side.
constexpr int kPlotInset = 2;

}  // namespace

CVoicePane::CVoicePane(QWidget* parent)
    : CPane(parent), m_defaultOutput(std::make_unique<QtAudioOutput>()), m_clip(m_defaultOutput.get()) {
  setCursor(Qt::SizeAllCursor);
  m_waveform.Create(kWaveWidth, kWaveHeight, kPlotBitsPerPixel);
}

CVoicePane::~CVoicePane() {
  // Stop playing before the output goes.
  m_clip.Release();
}

bool CVoicePane::OpenAndRecognize(const std::optional<std::string>& file) {
  // Stops a recording that still plays.
  if (!m_clip.IsEmpty()) m_clip.Release();
  static const std::vector<FileFilter> kFilters = {
      {QStringLiteral("Waves (*.wav;*.wave)"), QStringLiteral("*.wav;*.wave")},
      {QStringLiteral("All fils (*.*)"), QStringLiteral("*.*")},
  };
  const FileChoice choice = file ? FileChoice::kGiven : FileChoice::kInDialog;
  std::string fileName;
  if (!TakeFile(file, kFilters, fileName)) return false;

  // Chosen afresh each time, so a table enrolled meanwhile answers at once.
  m_templates = ChooseTemplates(ProcessUserDataEnvironment());
  if (!m_templates.refusal.empty() && m_templates.refusal != m_shownRefusal)
    Notify(choice, QString::fromLocal8Bit(m_templates.refusal) +
                       QStringLiteral("\nThe built-in voice templates are used instead."));
  m_shownRefusal = m_templates.refusal;

  VoiceCommandResult result;
  // Played as loaded; a failed playback (no device) is ignored.
  const VoiceOutcome outcome =
      RecognizeVoiceCommand(m_clip, fileName, VoicePlayback::kPlayWhenLoaded, m_templates, result);
  if (outcome != VoiceOutcome::kRecognized) {
    Refuse(choice, QString::fromLatin1(VoiceOutcomeMessage(outcome)));
    return false;
  }
  // Answered as the device answers it; whoever holds the device says what the device does not.
  const WaveFormat& format = m_clip.Format();
  const RecordingForm form = CheckRecordingForm(format);
  if (!form.AnalysedAsItSounds()) {
    const QLocale locale;
    const QString file = QString::fromLocal8Bit(fileName);
    const QString rate = locale.toString(format.samplesPerSec);
    static_assert(std::size(kAnalysedRates) == 2, "the note names both rates");
    NoteForHost((form.analysedChannels ? tr("%1: one channel at %2 Hz").arg(file, rate)
                                       : tr("%1: %2 channels at %3 Hz").arg(file).arg(format.channels).arg(rate)) +
                tr(", but the device analyses one channel at %1 or %2 Hz: the word it names may be wrong. Convert "
                   "the recording to one channel at %2 Hz.")
                    .arg(locale.toString(kAnalysedRates[0]), locale.toString(kAnalysedRates[1])));
  }
  SetOpenedFile(fileName);
  if (m_pStatus) m_pStatus->SetText(result.status);
  PlotResult(result);
  repaint();
  return true;
}

void CVoicePane::PlotResult(const VoiceCommandResult& result) {
  PlotWaveform();
  const CommandTemplate& best = m_templates.table[result.templateIndex];
  m_inputSpectrogram.Destroy();
  if (m_inputSpectrogram.Create(static_cast<int32_t>(result.utterance.frameCount), kBandsPerFrame, kPlotBitsPerPixel))
    PlotSpectrogram(m_inputSpectrogram, result.utterance.frameCount, result.utterance.values.data());
  m_templateSpectrogram.Destroy();
  if (best.frameCount > 0 && m_templateSpectrogram.Create(best.frameCount, kBandsPerFrame, kPlotBitsPerPixel))
    PlotSpectrogram(m_templateSpectrogram, static_cast<uint32_t>(best.frameCount), best.values);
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
    int32_t top = p * kWaveRowsAtFullScale / kSampleSteps;
    int32_t bottom = q * kWaveRowsAtFullScale / kSampleSteps;
    if (top < 1) top = 1;
    if (bottom > -1) bottom = -1;
    // The line (x, middle - top) to (x, middle - bottom), its end point left out.
    dc->fillRect(x, kWaveMiddleRow - top, 1, top - bottom, pen);
  }
  m_waveform.ReturnDc();
}

void CVoicePane::PlotSpectrogram(DibImage& image, uint32_t frameCount, const uint8_t* values) {
  for (uint32_t j = 0; j + 1 < frameCount; ++j) {
    for (uint32_t k = 0; k < kBandsPerFrame; ++k) {
      const uint8_t v = values[j * kBandsPerFrame + k];
      // Row 0 at the top holds the lowest band; pixels are blue, green, red.
      uint8_t* pixel = image.Bits() + static_cast<int64_t>(k) * image.Pitch() + j * kPlotBytesPerPixel;
      pixel[0] = static_cast<uint8_t>(v / 2);
      pixel[1] = v;
      pixel[2] = static_cast<uint8_t>(v / 2);
    }
  }
}

void CVoicePane::paintEvent(QPaintEvent*) {
  // The pane's own size in the device's pixels.
  const QPoint size = DevicePoint(QPointF(width(), height()));
  const int w = size.x();
  const int h = size.y();
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  ScalePainter(painter);
  if (m_pFont) painter.setFont(*m_pFont);
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::white);
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(Qt::white);

  // Rectangles with right and bottom edges exclusive.
  const auto frame = [&](int left, int top, int right, int bottom) {
    painter.drawRect(left, top, right - left - 1, bottom - top - 1);
  };
  // The two spectrogram frames leave the middle column of the pane free.
  const int leftEnd = w / 2 - 1;
  const int rightStart = w / 2 + 1;
  frame(0, kWaveFrameTop, w, kWaveFrameBottom);
  frame(0, kSpectrogramFrameTop, leftEnd, h);
  frame(rightStart, kSpectrogramFrameTop, w, h);
  TextAt(painter, kLabelIndent, 0, QStringLiteral("原始输入波形"));
  TextAt(painter, kLabelIndent, kSpectrogramLabelTop, QStringLiteral("输入波形的FFT谱"));
  TextAt(painter, rightStart + kLabelIndent, kSpectrogramLabelTop, QStringLiteral("最接近的样本FFT谱"));

  m_waveform.Draw(&painter, kWaveOrigin.x(), kWaveOrigin.y(), kWaveWidth, kWaveHeight, 0, 0, kWaveWidth, kWaveHeight);
  // Stretched in the halftone manner: each frame and band a block of its own colour.
  const auto stretched = [&](const DibImage& plot, int x, int y, int plotWidth, int plotHeight) {
    if (plot.Bitmap() == nullptr || plotWidth < 1 || plotHeight < 1) return;
    DrawHalftone(painter, DisplayedImage(*plot.Bitmap()), QRect(x, y, plotWidth, plotHeight));
  };
  const int plotHeight = h - kSpectrogramTop - kPlotInset;
  stretched(m_inputSpectrogram, kPlotInset, kSpectrogramTop, leftEnd - 2 * kPlotInset, plotHeight);
  stretched(m_templateSpectrogram, rightStart + kPlotInset, kSpectrogramTop, w - rightStart - 2 * kPlotInset,
            plotHeight);
}

void CVoicePane::mousePressEvent(QMouseEvent* event) {
  // Dragging anywhere on the pane moves the device window.
  if (event->button() == Qt::LeftButton) DragWindow(this);
}

}  // namespace orvane
