#include "panes/face_det_pane.h"

#include <QAction>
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
  static const std::string kCaptions[2][CFaceDetPane::kBoxes] = {
      {gbk::FromUtf8("原始图象"), gbk::FromUtf8("肤色象素点"), gbk::FromUtf8("肤色块")},
      {gbk::FromUtf8("人脸检测结果"), gbk::FromUtf8("肤色象素点"), gbk::FromUtf8("肤色块")},
  };
  return kCaptions[set][box];
}

// The three boxes stand side by side, one every kBoxPitch pixels.
constexpr int kBoxPitch = 135;
// Box 0's caption starts at kCaptionLeft; its frame starts kFrameInset further left, at row
// kFrameTop, and is kFrameWidth x kFrameHeight (right and bottom exclusive).
constexpr int kCaptionLeft = 10;
constexpr int kFrameInset = 10;
constexpr int kFrameTop = 5;
constexpr int kFrameWidth = 132;
constexpr int kFrameHeight = 136;
// Top-left corner of box 0's fitted image area.
constexpr QPoint kImageOrigin(2, 11);
// Box 0's click zone, both corners inside.
constexpr QPoint kZoneTopLeft(23, 36);
constexpr QPoint kZoneBottomRight(103, 111);
// Where the idle pane's title starts.
constexpr QPoint kTitleOrigin(100, 43);

// Left edge of box i's caption.
int BoxX(int i) { return kCaptionLeft + kBoxPitch * i; }

}  // namespace

CFaceDetPane::CFaceDetPane(QWidget* parent)
    : CPane(parent), m_moveCursor(Qt::SizeAllCursor), m_zoomCursor(MagnifierCursor()) {
  setMouseTracking(true);
  setCursor(m_moveCursor);
  // The device's status line keeps its own texts; what the detector can do is said beside it.
  setToolTip(QStringLiteral("Finds roughly upright, frontal faces in 24-bit colour photographs, at most one "
                            "per skin-coloured region. Right-click for the reference detector."));
  m_referenceAction = new QAction(QStringLiteral("Reference faces"), this);
  m_referenceAction->setCheckable(true);
  connect(m_referenceAction, &QAction::toggled, this, [this](bool on) { SetReferenceShown(on); });
  addAction(m_referenceAction);
  setContextMenuPolicy(Qt::ActionsContextMenu);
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
  return m_engine.worker() != nullptr;
}

bool CFaceDetPane::OpenAndDetect(const std::optional<std::string>& file) {
  static const std::vector<FileFilter> kFilters = {
      {QStringLiteral("Images (*.JPG;*.BMP)"), QStringLiteral("*.jpg;*.BMP")},
      {QStringLiteral("All fils (*.*)"), QStringLiteral("*.*")},
  };
  const FileChoice choice = file ? FileChoice::kGiven : FileChoice::kInDialog;
  std::string fileName;
  if (!TakeFile(file, kFilters, fileName)) return false;

  ImageLoadReport loaded;
  const FaceOutcome outcome = StartFaceCommand(m_engine, fileName, loaded);
  if (outcome != FaceOutcome::kStarted) {
    Refuse(choice, QString::fromLatin1(FaceOutcomeMessage(outcome)));
    return false;
  }
  // Detected all the same, on the picture as the decoder gives it; whoever holds the device says so.
  if (loaded.cutShort) NoteForHost(QString::fromLocal8Bit(CutShortNote(fileName)));
  SetOpenedFile(fileName);
  m_photoPath = fileName;
  if (m_referenceShown) UpdateReference();
  return true;
}

const QColor& CFaceDetPane::ReferenceColour() {
  static const QColor kColour(255, 0, 255);
  return kColour;
}

void CFaceDetPane::UpdateReference() {
  if (m_referencePath == m_photoPath) return;
  m_referencePath = m_photoPath;
  m_reference = m_photoPath.empty() ? ReferenceFaces{} : FindReferenceFacesInFile(m_photoPath);
}

void CFaceDetPane::SetReferenceShown(bool shown) {
  if (shown == m_referenceShown) return;
  m_referenceShown = shown;
  m_referenceAction->setChecked(shown);
  if (shown) {
    UpdateReference();
    if (!m_reference.error.empty()) Prompts().Message(this, QString::fromLocal8Bit(m_reference.error));
  }
  update();
}

std::vector<QRect> CFaceDetPane::ReferenceRects() const {
  std::vector<QRect> rects;
  const int height = static_cast<int>(m_engine.height());
  for (const RegionRect& r : m_reference.boxes) {
    const TopDownBox box = FromEngineRows(r, height);
    rects.emplace_back(box.x, box.y, box.width, box.height);
  }
  return rects;
}

const char* CFaceDetPane::Caption(EngineState state, int box) {
  return CaptionText(state == kEngineFinished ? 1 : 0, box).c_str();
}

QRect CFaceDetPane::Zone(int i) {
  const QPoint shift(kBoxPitch * i, 0);
  return QRect(kZoneTopLeft + shift, kZoneBottomRight + shift);
}

int CFaceDetPane::ZoneAt(QPoint p) {
  for (int i = 0; i < kBoxes; ++i)
    if (Zone(i).contains(p)) return i;
  return kNoZone;
}

void CFaceDetPane::DrawFitted(QPainter* dc, BitmapHandle bitmap, int x, int y, int boxWidth, int boxHeight,
                              int srcWidth, int srcHeight, int xSrc, int ySrc) {
  if (bitmap == nullptr) return;
  const QRect at = FittedRect(x, y, boxWidth, boxHeight, srcWidth, srcHeight);
  if (at.width() < 1 || at.height() < 1 || srcWidth < 1 || srcHeight < 1) return;
  const QImage source = DisplayedImage(*bitmap).copy(xSrc, ySrc, srcWidth, srcHeight);
  DrawHalftone(*dc, source, at);
}

void CFaceDetPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  ScalePainter(painter);
  if (m_pFont) painter.setFont(*m_pFont);
  painter.fillRect(0, 0, kPaintedWidth, kPaintedHeight, Qt::white);
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::white);
  // Text on an opaque white ground, so a caption stands on its frame's top edge.
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(Qt::white);

  std::lock_guard lock(m_engine);
  const EngineState state = m_engine.state();
  if (state == kEngineIdle) {
    TextAt(painter, kTitleOrigin.x(), kTitleOrigin.y(), QStringLiteral("人脸检测"));
    return;
  }
  for (int i = 0; i < kBoxes; ++i) {
    const int x = BoxX(i);
    painter.drawRect(x - kFrameInset, kFrameTop, kFrameWidth, kFrameHeight);
    TextAt(painter, x, 0, QStringFromGbk(Caption(state, i)));
  }
  const BitmapHandle bitmaps[kBoxes] = {m_engine.sourceBitmap(), m_engine.skinBitmap(), m_engine.candidateBitmap()};
  for (int i = 0; i < kBoxes; ++i)
    DrawFitted(&painter, bitmaps[i], kImageOrigin.x() + kBoxPitch * i, kImageOrigin.y(), kImageBox, kImageBox,
               static_cast<int>(m_engine.width()), static_cast<int>(m_engine.height()), 0, 0);

  // Over the result image only, and only on the widget: the engine's bitmaps stay untouched.
  const int width = static_cast<int>(m_engine.width()), height = static_cast<int>(m_engine.height());
  if (m_referenceShown && state == kEngineFinished && bitmaps[0] != nullptr && width > 0 && height > 0) {
    const QRect at = FittedRect(kImageOrigin.x(), kImageOrigin.y(), kImageBox, kImageBox, width, height);
    const double sx = static_cast<double>(at.width()) / width, sy = static_cast<double>(at.height()) / height;
    painter.setPen(QPen(ReferenceColour(), 0));
    painter.setBrush(Qt::NoBrush);
    for (const QRect& r : ReferenceRects())
      painter.drawRect(QRectF(at.x() + r.x() * sx, at.y() + r.y() * sy, r.width() * sx, r.height() * sy));
  }
}

void CFaceDetPane::SetHoverZone(int zone) {
  m_nHoverZone = zone;
  setCursor(zone < kNoZone ? m_zoomCursor : m_moveCursor);
}

void CFaceDetPane::mouseMoveEvent(QMouseEvent* event) { SetHoverZone(ZoneAt(DevicePoint(event->position()))); }

void CFaceDetPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The press is where the pointer is, whether or not a move told us first.
  SetHoverZone(ZoneAt(DevicePoint(event->position())));
  if (m_nHoverZone == kNoZone) DragWindow(this);
  std::lock_guard lock(m_engine);
  // A new photo handed over before the worker's first step finds the engine still idle: its box
  // opens with the detecting captions.
  const EngineState state = m_engine.state();
  const BitmapHandle bitmaps[kBoxes] = {m_engine.sourceBitmap(), m_engine.skinBitmap(), m_engine.candidateBitmap()};
  if (m_nHoverZone < kNoZone && bitmaps[m_nHoverZone] != nullptr) {
    // Owned by the device's window, so it opens in front of it and takes input while it is
    // shown; self-deleting, it lives on whatever the pane does next.
    auto* box = new CImgShowBox(bitmaps[m_nHoverZone], Caption(state, m_nHoverZone),
                                {.image = BoxImage::kCopy, .showNow = true, .deleteOnClose = true}, window());
    if (m_nHoverZone == 0 && m_referenceShown && state == kEngineFinished)
      box->SetOverlay(ReferenceRects(), ReferenceColour());
  }
}

}  // namespace orvane
