// Text placed as the device places it: the given point is the text's top-left corner, not its
// baseline.
#pragma once

#include <QPainter>
#include <QPoint>
#include <QString>

namespace orvane {

inline void TextAt(QPainter& painter, int x, int y, const QString& text) {
  painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

}  // namespace orvane
