#include "panes/magnifier_cursor.h"

#include <QBitmap>
#include <QPainter>

namespace orvane {

namespace {

// color1 in the image is black (and opaque in the mask); color0 is white in the image and
// transparent in the mask.
void DrawShape(QBitmap& bitmap, bool mask) {
  bitmap.fill(Qt::color0);
  QPainter p(&bitmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Lens: a white glass inside a black rim.
  p.setPen(QPen(Qt::color1, 2));
  p.setBrush(mask ? Qt::color1 : Qt::color0);
  p.drawEllipse(QPoint(13, 13), 9, 9);
  // Handle, down and to the right.
  p.setPen(QPen(Qt::color1, 4, Qt::SolidLine, Qt::SquareCap));
  p.drawLine(21, 21, 28, 28);
}

}  // namespace

QCursor MagnifierCursor() {
  QBitmap image(32, 32);
  QBitmap mask(32, 32);
  DrawShape(image, false);
  DrawShape(mask, true);
  return QCursor(image, mask, 13, 13);
}

}  // namespace orvane
