#include "widgetkit/screen_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace orvane {

QPoint KeptOnArea(QPoint at, QSize size, const QRect& area) {
  // The right and bottom edges first, so that a window larger than the area ends at its top-left.
  at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
  at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height())));
  return at;
}

QRect AvailableArea(const QWidget* window) {
  QScreen* screen = window ? window->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QSize FrameExtra(const QWidget* window) {
  const QSize framed = window->frameGeometry().size() - window->geometry().size();
  if (framed.width() > 0 || framed.height() > 0) return framed;
  // Window managers' borders are a pixel to a few wide; the larger guess keeps the frame on.
  constexpr int kBorder = 4;
  return QSize(2 * kBorder, 2 * kBorder + window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

}  // namespace orvane
