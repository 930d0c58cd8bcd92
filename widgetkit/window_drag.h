// The device's windows have no title bar of their own to drag: a press on their face moves them.
#pragma once

class QWidget;

namespace orvane {

// Starts moving the top-level window holding widget with the pointer (the button is held); the
// window system carries the move on.
void DragWindow(QWidget* widget);

}  // namespace orvane
