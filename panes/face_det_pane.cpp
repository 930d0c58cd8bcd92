#include "panes/face_det_pane.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

#include "codepage/gbk.h"
#include "facedetect/face_command.h"
#include "imaging/dib_qimage.h"
#include "panes/fitted_rect.h"
#include "panes/img_show_box.h"
#include "panes/magnifier_cursor.h"
#include "widgetkit/gbk_text.h"
#include "widgetkit/halftone_stretch.h"
#include "widgetkit/text_at.h"
#include "widgetkit/user_prompts.h"
#include "widgetkit/window_drag.h"

namespace orvane {

namespace {

// Captions by state (detecting, finished) and box, in the device's GBK.
const std::string& CaptionText(int set, int box) {
  static const std::string kCaptions[2][3] = {
      {gbk::FromUtf8("原始图象"), gbk::FromUtf8("肤色象素点"), gbk::FromUtf8("肤色块")},
      {gbk::FromUtf8("人脸检测结果"), gbk::FromUtf8("肤色象素点"), gbk::FromUtf8("肤色块")},
  };
  return kCaptions[set][box];
}

// Left edge of box i's caption; its frame starts 10 pixels further left.
int BoxX(int i) { return 10 + 135 * i; }

}  // namespace

CFaceDetPane::CFaceDetPane(QWidget* parent)
    : CPane(parent), m_moveCursor(Qt::SizeAllCursor), m_zoomCursor(MagnifierCursor()) {
  setMouseTracking(true);
  setCursor(m_moveCursor);
  // The worker calls these on its own thread; the widget work happens on ours. Pending calls die
  // with this object.
  m_engine.SetStatusSink([this](const std::string& text) {
    QMetaObject::invokeMethod(
        this, [this, text] { if (m_pStatus) m_pStatus->SetText(text); }, Qt::QueuedConnection);
  });
  m_engine.SetRepaintSink([this] { QMetaObject::invokeMethod(this, [this] { repaint(); }, Qt::QueuedConnection); });
}

CFaceDetPane::~CFaceDetPane() {
  // While this object is still whole: the worker may still be posting to it.
  m_engine.WaitForWorker();
}

bool CFaceDetPane::IsDetectionRunning() {
  std::lock_guard lock(m_engine);
  return m_engine.Worker() != nullptr;
}

bool CFaceDetPane::OpenAndDetect() {
  UserPrompts& prompts = Prompts();
  static const std::vector<FileFilter> kFilters = {
      {QStringLiteral("Images (*.JPG;*.BMP)"), QStringLiteral("*.jpg;*.BMP")},
      {QStringLiteral("All fils (*.*)"), QStringLiteral("*.*")},
  };
  QString path;
  if (!prompts.OpenFile(this, kFilters, &path)) return false;

  const FaceOutcome outcome = StartFaceCommand(m_engine, QFile::encodeName(path).toStdString());
  if (outcome != FaceOutcome::kStarted) {
    prompts.Message(this, QString::fromLatin1(FaceOutcomeMessage(outcome)));
  }
  return outcome == FaceOutcome::kStarted;
}

const char* CFaceDetPane::Caption(EngineState state, int box) {
  return CaptionText(state == kEngineFinished ? 1 : 0, box).c_str();
}

QRect CFaceDetPane::Zone(int i) { return QRect(QPoint(23 + 135 * i, 36), QPoint(103 + 135 * i, 111)); }

int CFaceDetPane::ZoneAt(QPoint p) {
  for (int i = 0; i < 3; ++i)
    if (Zone(i).contains(p)) return i;
  return kNoZone;
}

void CFaceDetPane::DrawFitted(QPainter* dc, BitmapHandle bitmap, int x, int y, int boxWidth, int boxHeight,
                              int srcWidth, int srcHeight, int xSrc, int ySrc) {
  if (bitmap == nullptr) return;
  const QRect at = FittedRect(x, y, boxWidth, boxHeight, srcWidth, srcHeight);
  if (at.width() < 1 || at.height() < 1 || srcWidth < 1 || srcHeight < 1) return;
  const QImage source = DisplayedImage(*bitmap).copy(xSrc, ySrc, srcWidth, srcHeight);
  dc->drawImage(at.topLeft(), HalftoneStretch(source, at.width(), at.height()));
}

void CFaceDetPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_pFont) painter.setFont(*m_pFont);
  painter.fillRect(0, 0, kPaintedWidth, kPaintedHeight, Qt::white);
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::white);
  // Text on an opaque white ground, so a caption stands on its frame's top edge.
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(Qt::white);

  std::lock_guard lock(m_engine);
  const EngineState state = m_engine.State();
  if (state == kEngineIdle) {
    TextAt(painter, 100, 43, QStringLiteral("人脸检测"));
    return;
  }
  for (int i = 0; i < 3; ++i) {
    const int x = BoxX(i);
    // Frame (x - 10, 5)-(x + 123, 142), right and bottom exclusive.
    painter.drawRect(x - 10, 5, 132, 136);
    TextAt(painter, x, 0, QStringFromGbk(Caption(state, i)));
  }
  const BitmapHandle bitmaps[3] = {m_engine.SourceBitmap(), m_engine.SkinBitmap(), m_engine.CandidateBitmap()};
  for (int i = 0; i < 3; ++i)
    DrawFitted(&painter, bitmaps[i], 2 + 135 * i, 11, kImageBox, kImageBox, static_cast<int>(m_engine.Width()),
               static_cast<int>(m_engine.Height()), 0, 0);
}

void CFaceDetPane::SetHoverZone(int zone) {
  m_nHoverZone = zone;
  setCursor(zone < kNoZone ? m_zoomCursor : m_moveCursor);
}

void CFaceDetPane::mouseMoveEvent(QMouseEvent* event) { SetHoverZone(ZoneAt(event->position().toPoint())); }

void CFaceDetPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The press is where the pointer is, whether or not a move told us first.
  SetHoverZone(ZoneAt(event->position().toPoint()));
  if (m_nHoverZone == kNoZone) DragWindow(this);
  std::lock_guard lock(m_engine);
  // A new photo handed over before the worker's first step finds the engine still idle: its box
  // opens with the detecting captions.
  const EngineState state = m_engine.State();
  const BitmapHandle bitmaps[3] = {m_engine.SourceBitmap(), m_engine.SkinBitmap(), m_engine.CandidateBitmap()};
  if (m_nHoverZone < kNoZone && bitmaps[m_nHoverZone] != nullptr) {
    // Unparented and self-deleting: the box lives on whatever the pane does next.
    new CImgShowBox(bitmaps[m_nHoverZone], Caption(state, m_nHoverZone),
                    {.image = BoxImage::kCopy, .showNow = true, .deleteOnClose = true});
  }
}

}  // namespace orvane
