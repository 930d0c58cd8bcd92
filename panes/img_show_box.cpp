#include "panes/img_show_box.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "widgetkit/dialog_units.h"
#include "widgetkit/gbk_text.h"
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

QRect DluRect(const QRect& units) { return DialogUnitsToPixels(units, kTemplateBaseUnits); }

bool EndsWithIgnoringCase(const QString& name, const QString& suffix) {
  return name.endsWith(suffix, Qt::CaseInsensitive);
}

}  // namespace

CImgShowBox::CImgShowBox(BitmapHandle bitmap, const char* gbkCaption, const ShowBoxOptions& options,
                         QWidget* parent)
    : QDialog(parent), m_framePen(Qt::black, 1, Qt::SolidLine) {
  m_framePen.setCosmetic(true);
  if (CreateBox(parent, options)) SetImage(bitmap, gbkCaption, options.image);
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

  // The outer size's rule, less the frame of one border on each side and the caption bar.
  resize(m_image.Width() + kClientMargin.width(), m_image.Height() + kClientMargin.height());
  // Centred on the owner, else on the screen.
  const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                                    : (screen() ? screen()->availableGeometry() : QRect());
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
  update();
  return true;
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
  // The outline of (4, 33)-(w + 6, h + 35), right and bottom edges exclusive.
  painter.drawRect(kImageX - 1, kImageY - 1, m_image.Width() + 1, m_image.Height() + 1);
  m_image.Draw(&painter, kImageX, kImageY, m_image.Width(), m_image.Height(), 0, 0, m_image.Width(),
               m_image.Height());
  if (m_overlay.empty()) return;
  painter.setPen(QPen(m_overlayColour, 0));
  painter.setBrush(Qt::NoBrush);
  for (const QRect& r : m_overlay)
    painter.drawRect(kImageX + r.x(), kImageY + r.y(), r.width() - 1, r.height() - 1);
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
  // What is shown there, the window's background beyond the image included.
  const QRgb rgb = grab(QRect(x, y, 1, 1)).toImage().pixel(0, 0);
  char text[64];
  std::snprintf(text, sizeof text, "[%3d-%3d] (%d,%d,%d)", x - kImageX, y - kImageY, qRed(rgb), qGreen(rgb),
                qBlue(rgb));
  m_readout->setText(QString::fromLatin1(text));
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
