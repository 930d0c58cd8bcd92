/*
 * Starts a system move on a widget's native top-level window.
 */
#include "widgetkit/window_drag.h"

#include <QWidget>
#include <QWindow>

namespace orvane {

void DragWindow(QWidget* widget) {
  QWidget* top = widget ? widget->window() : nullptr;
  // The handle is null until the native window is created; then nothing moves.
  if (top && top->windowHandle()) top->windowHandle()->startSystemMove();
}

}  // namespace orvane
