#include "panes/img_show_box.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QScreen>
#include <QStyle>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "widgetkit/dialog_units.h"
#include "widgetkit/gbk_text.h"
#include "widgetkit/screen_area.h"
#include "widgetkit/user_prompts.h"
#include "widgetkit/window_drag.h"

namespace orvane {

namespace {

// The base units of the box's template font, the 8-point shell font.
constexpr QSize kTemplateBaseUnits(6, 13);
// The box's template, in dialog units.
constexpr QRect kOnTopRect(4, 3, 34, 11);
constexpr QRect kSaveAsRect(40, 3, 34, 11);
constexpr QRect kReadoutRect(81, 4, 110, 9);
constexpr int kLineTop = 16;
constexpr int kLineWidth = 147;
constexpr QSize kTemplateSize(258, 158);
// The client area around the image: the controls above it and a margin.
constexpr QSize kClientMargin(15, 44);
// Room right of the readout's text, so its last character is never cut.
constexpr int kReadoutSlack = 6;
// Scrolling a large image: pixels per step, steps per notch of the wheel (an eighth of a degree
// counts one in the wheel's delta, a notch is 15 degrees).
constexpr int kScrollStep = 20;
constexpr int kStepsPerWheelNotch = 3;
constexpr int kWheelNotch = 120;

QRect DluRect(const QRect& units) { return DialogUnitsToPixels(units, kTemplateBaseUnits); }

bool EndsWithIgnoringCase(const QString& name, const QString& suffix) {
  return name.endsWith(suffix, Qt::CaseInsensitive);
}

QString ReadoutText(int x, int y, QRgb rgb) {
  char text[64];
  std::snprintf(text, sizeof text, "[%3d-%3d] (%d,%d,%d)", x, y, qRed(rgb), qGreen(rgb), qBlue(rgb));
  return QString::fromLatin1(text);
}

}  // namespace

CImgShowBox::CImgShowBox(BitmapHandle bitmap, const char* gbkCaption, const ShowBoxOptions& options,
                         QWidget* parent)
    : QDialog(parent), m_framePen(Qt::black, 1, Qt::SolidLine) {
  m_framePen.setCosmetic(true);
  // Shown once sized and placed for its image: the window system takes the place with the window,
  // not after it has put the window where it would.
  ShowBoxOptions created = options;
  created.showNow = false;
  if (!CreateBox(parent, created)) return;
  SetImage(bitmap, gbkCaption, options.image);
  if (options.showNow) show();
}

CImgShowBox::~CImgShowBox() = default;

bool CImgShowBox::CreateBox(QWidget* parent, const ShowBoxOptions& options) {
  m_bAutoDelete = options.deleteOnClose;
  if (parent != parentWidget()) setParent(parent, windowFlags());
  setAttribute(Qt::WA_DeleteOnClose, options.deleteOnClose);
  setWindowTitle(QStringLiteral("Dialog"));
  setMouseTracking(true);

  m_onTop = new QPushButton(QStringLiteral("On Top"), this);
  m_onTop->setObjectName(QString::number(kOnTopId));
  m_onTop->setCheckable(true);
  m_onTop->setAutoDefault(false);
  m_onTop->setGeometry(DluRect(kOnTopRect));
  connect(m_onTop, &QPushButton::clicked, this, &CImgShowBox::OnTopClicked);

  m_saveAs = new QPushButton(QStringLiteral("Save As"), this);
  m_saveAs->setObjectName(QString::number(kSaveAsId));
  m_saveAs->setAutoDefault(false);
  m_saveAs->setGeometry(DluRect(kSaveAsRect));
  connect(m_saveAs, &QPushButton::clicked, this, &CImgShowBox::SaveAs);

  m_readout = new QLabel(QStringLiteral("Static"), this);
  m_readout->setObjectName(QString::number(kReadoutId));
  m_readout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_readout->setGeometry(DluRect(kReadoutRect));
  // Moves over the readout still read out the pixel under the pointer.
  m_readout->setAttribute(Qt::WA_TransparentForMouseEvents);

  // Shown only for an image larger than the screen's area.
  m_across = new QScrollBar(Qt::Horizontal, this);
  m_down = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar* bar : {m_across, m_down}) {
    bar->hide();
    connect(bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
  }

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(0, DluRect(QRect(0, kLineTop, 0, 0)).y(), DluRect(QRect(0, 0, kLineWidth, 0)).width(), 2);

  resize(DluRect(QRect(QPoint(0, 0), kTemplateSize)).size());
  if (options.showNow) show();
  return true;
}

bool CImgShowBox::SetImage(BitmapHandle bitmap, const char* gbkCaption, BoxImage image) {
  m_image.Destroy();
  if (image == BoxImage::kCopy) {
    if (bitmap != nullptr) {
      const DibSection& src = *bitmap;
      const int32_t height = src.headerHeight < 0 ? -src.headerHeight : src.headerHeight;
      // Same row order as the source: a bottom-up source has a positive header height.
      if (m_image.Create(src.width, src.headerHeight > 0 ? height : -height, src.bitsPerPixel)) {
        if (src.bitsPerPixel <= 8) m_image.SetColorTable(0, 1u << src.bitsPerPixel, src.colors.data());
        std::memcpy(m_image.Bitmap()->pixels.get(), src.pixels.get(),
                    static_cast<size_t>(height) * static_cast<size_t>(src.stride));
      }
    }
  } else {
    m_image.Attach(bitmap);
  }

  char title[512];
  if (gbkCaption != nullptr)
    std::snprintf(title, sizeof title, "%s - [%3dX%3d] Image Pitch:(%d) -", gbkCaption, m_image.Width(),
                  m_image.Height(), m_image.Pitch());
  else
    std::snprintf(title, sizeof title, " - [%3dX%3d] Image Pitch:(%d) -", m_image.Width(), m_image.Height(),
                  m_image.Pitch());
  setWindowTitle(QStringFromGbk(title));

  // The outer size's rule, less the frame of one border on each side and the caption bar, as far
  // as the screen's area goes; centred on the owner, else on the screen, and kept on the area.
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  const QRect screenArea = AvailableArea(owner ? owner : this);
  const QSize client = ClientSizeOnScreen(screenArea);
  resize(client);
  LayOutImage();
  const QRect centreOn = owner ? owner->frameGeometry() : screenArea;
  if (centreOn.isValid()) {
    const QPoint centred = centreOn.center() - QPoint(client.width() / 2, client.height() / 2);
    move(screenArea.isValid() ? KeptOnArea(centred, client + FrameExtra(this), screenArea) : centred);
  }
  update();
  return true;
}

int CImgShowBox::FitReadout() {
  // The widest the readout can read: the largest coordinates the box can point at, white.
  const int widest = m_readout->fontMetrics().horizontalAdvance(
      ReadoutText(std::max(m_image.Width(), width()), std::max(m_image.Height(), height()), qRgb(255, 255, 255)));
  QRect at = DluRect(kReadoutRect);
  at.setWidth(std::max(at.width(), widest + kReadoutSlack));
  m_readout->setGeometry(at);
  return at.right() + 1 + kImageX;
}

QSize CImgShowBox::ClientSizeOnScreen(const QRect& area) {
  const QSize image(m_image.Width(), m_image.Height());
  const int readout = FitReadout();
  QSize wanted = image + kClientMargin;
  wanted.setWidth(std::max(wanted.width(), readout));
  if (!area.isValid()) return wanted;
  const QSize room = area.size() - FrameExtra(this);
  // A side too long for the screen gets a scroll bar, which takes room across the other.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_down);
  const bool across = wanted.width() > room.width();
  if (across) wanted.rheight() += bar;
  const bool down = wanted.height() > room.height();
  if (down) wanted.rwidth() += bar;
  if (down && !across && wanted.width() > room.width()) wanted.rheight() += bar;
  return wanted.boundedTo(room).expandedTo(QSize(readout, kClientMargin.height() + bar));
}

void CImgShowBox::LayOutImage() {
  const QSize image(m_image.Width(), m_image.Height());
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_down);
  FitReadout();
  const QSize room = size() - kClientMargin;
  bool across = false, down = false;
  for (int pass = 0; pass < 2; ++pass) {
    across = image.width() > room.width() - (down ? bar : 0);
    down = image.height() > room.height() - (across ? bar : 0);
  }
  m_view = QRect(QPoint(kImageX, kImageY), image.boundedTo(room - QSize(down ? bar : 0, across ? bar : 0)).expandedTo(QSize(0, 0)));
  // Each bar runs along the view, just outside its frame.
  m_across->setVisible(across);
  m_across->setGeometry(m_view.left() - 1, m_view.bottom() + 2, m_view.width() + 2, bar);
  m_across->setRange(0, std::max(0, image.width() - m_view.width()));
  m_across->setPageStep(std::max(1, m_view.width()));
  m_down->setVisible(down);
  m_down->setGeometry(m_view.right() + 2, m_view.top() - 1, bar, m_view.height() + 2);
  m_down->setRange(0, std::max(0, image.height() - m_view.height()));
  m_down->setPageStep(std::max(1, m_view.height()));
  for (QScrollBar* scroll : {m_across, m_down}) scroll->setSingleStep(kScrollStep);
}

QPoint CImgShowBox::scrolled() const { return QPoint(m_across->value(), m_down->value()); }

void CImgShowBox::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOutImage();
}

void CImgShowBox::wheelEvent(QWheelEvent* event) {
  // The wheel scrolls down, across with Shift or a sideways wheel.
  const bool sideways = event->angleDelta().x() != 0 || (event->modifiers() & Qt::ShiftModifier);
  QScrollBar* bar = sideways ? m_across : m_down;
  if (!bar->isVisible()) return;
  const int delta = event->angleDelta().x() != 0 ? event->angleDelta().x() : event->angleDelta().y();
  bar->setValue(bar->value() - delta * kScrollStep * kStepsPerWheelNotch / kWheelNotch);
  event->accept();
}

QSize CImgShowBox::OuterSizeFor(int imageWidth, int imageHeight, int border, int captionHeight) {
  return QSize(imageWidth + 2 * border + kClientMargin.width(),
               imageHeight + captionHeight + 2 * border + kClientMargin.height());
}

QSize CImgShowBox::OuterSize() const {
  return OuterSizeFor(m_image.Width(), m_image.Height(), 1, style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

void CImgShowBox::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (m_image.Bitmap() == nullptr) return;
  QPainter painter(this);
  painter.setPen(m_framePen);
  painter.setBrush(palette().brush(QPalette::Window));
  // The outline of (4, 33)-(w + 6, h + 35), right and bottom edges exclusive: around the part of
  // the image in view.
  painter.drawRect(m_view.adjusted(-1, -1, 0, 0));
  const QPoint from = scrolled();
  m_image.Draw(&painter, m_view.x(), m_view.y(), m_view.width(), m_view.height(), from.x(), from.y(), m_view.width(),
               m_view.height());
  if (m_overlay.empty()) return;
  painter.setPen(QPen(m_overlayColour, 0));
  painter.setBrush(Qt::NoBrush);
  painter.setClipRect(m_view);
  for (const QRect& r : m_overlay)
    painter.drawRect(kImageX + r.x() - from.x(), kImageY + r.y() - from.y(), r.width() - 1, r.height() - 1);
}

void CImgShowBox::SetOverlay(std::vector<QRect> rects, const QColor& colour) {
  m_overlay = std::move(rects);
  m_overlayColour = colour;
  update();
}

void CImgShowBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    reject();
    return;
  }
  if (event->button() == Qt::LeftButton) {
    // Any point of the client area drags the box.
    DragWindow(this);
    return;
  }
  QDialog::mousePressEvent(event);
}

void CImgShowBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  ShowReadout(p.x(), p.y());
}

void CImgShowBox::ShowReadout(int x, int y) {
  if (m_image.Bitmap() == nullptr) return;
  if (x < kImageX || y < kImageY) {
    m_readout->setText(QString());
    return;
  }
  // What is shown there, the window's background beyond the image included; the image's own
  // pixel when scrolled.
  const QRgb rgb = grab(QRect(x, y, 1, 1)).toImage().pixel(0, 0);
  const QPoint from = scrolled();
  m_readout->setText(ReadoutText(x - kImageX + from.x(), y - kImageY + from.y(), rgb));
}

void CImgShowBox::OnTopClicked() {
  m_bOnTop = m_onTop->isChecked();
  const bool wasVisible = isVisible();
  const QPoint at = pos();
  setWindowFlag(Qt::WindowStaysOnTopHint, m_bOnTop);
  // Changing the flags hides the window; only its z-order is to change.
  move(at);
  if (wasVisible) show();
}

void CImgShowBox::SaveAs() {
  UserPrompts& prompts = Prompts();
  if (m_image.Bitmap() == nullptr) {
    prompts.Message(this, QStringLiteral("No image loaded"));
    return;
  }
  static const std::vector<FileFilter> kFilters = {
      {QStringLiteral("Internet JPEG (*.JPG)"), QStringLiteral("*.jpg")},
      {QStringLiteral("Windows Bitmap (*.BMP)"), QStringLiteral("*.bmp")},
  };
  QString name;
  int filter = 0;
  if (!prompts.SaveFile(this, kFilters, &name, &filter)) return;
  // The entry's extension, unless the name already ends with it.
  const QString extension = filter == 0 ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
  if (!EndsWithIgnoringCase(name, extension)) name += extension;
  // The question concerns the file actually written.
  if (QFile::exists(name) &&
      !prompts.Ask(this, name + QStringLiteral(" already exists.\nDo you want to replace it?")))
    return;

  errno = 0;
  if (m_image.Save(QFile::encodeName(name).constData()) < 0) {
    const int error = errno;
    prompts.Message(this, error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                                     : QStringLiteral("Unkonwn error"));
  }
}

}  // namespace orvane
