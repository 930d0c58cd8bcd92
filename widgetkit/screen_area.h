// Keeping a window on the screen: where a window goes when it is asked to stand where part of it
// would be off the screen's available area (the area panels and docks leave).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace orvane {

// The top-left corner for a window of `size` (its frame included) asked to stand at `at`: moved
// just far enough to lie on `area`; a window larger than the area keeps its top-left corner on it,
// where its title and first controls are.
QPoint KeptOnArea(QPoint at, QSize size, const QRect& area);

// The available area of the screen `window` is on (or the first screen's); empty without a screen.
QRect AvailableArea(const QWidget* window);

// What the window system adds around `window` (title bar and borders): from the frame once the
// window is framed, else the style's title bar and a few pixels around.
QSize FrameExtra(const QWidget* window);

}  // namespace orvane
