#include "panes/magnifier_cursor.h"

#include <QBitmap>
#include <QPainter>

namespace orvane {

namespace {

enum class CursorPlane { kImage, kMask };

constexpr int kCursorSide = 32;
// The lens's centre is the hot spot.
constexpr QPoint kLensCentre(13, 13);
constexpr int kLensRadius = 9;
constexpr int kRimWidth = 2;
constexpr QPoint kHandleStart(21, 21);
constexpr QPoint kHandleEnd(28, 28);
constexpr int kHandleWidth = 4;

// color1 in the image is black (and opaque in the mask); color0 is white in the image and
// transparent in the mask.
void DrawShape(QBitmap& bitmap, CursorPlane plane) {
  bitmap.fill(Qt::color0);
  QPainter p(&bitmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Lens: a white glass inside a black rim.
  p.setPen(QPen(Qt::color1, kRimWidth));
  p.setBrush(plane == CursorPlane::kMask ? Qt::color1 : Qt::color0);
  p.drawEllipse(kLensCentre, kLensRadius, kLensRadius);
  // Handle, down and to the right.
  p.setPen(QPen(Qt::color1, kHandleWidth, Qt::SolidLine, Qt::SquareCap));
  p.drawLine(kHandleStart, kHandleEnd);
}

}  // namespace

QCursor MagnifierCursor() {
  QBitmap image(kCursorSide, kCursorSide);
  QBitmap mask(kCursorSide, kCursorSide);
  DrawShape(image, CursorPlane::kImage);
  DrawShape(mask, CursorPlane::kMask);
  return QCursor(image, mask, kLensCentre.x(), kLensCentre.y());
}

}  // namespace orvane
