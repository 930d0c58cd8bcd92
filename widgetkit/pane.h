// What the device requires of a pane that can cover its screen: a caption
// font, the status line to write into while shown, and its command.
#pragma once

#include <QFont>
#include <QWidget>

#include "textentry/text_target.h"

namespace orvane {

class CPane : public QWidget {
 public:
  using QWidget::QWidget;

  // The pane keeps the pointer: the device's font outlives it.
  void SetTextFont(const QFont* font) { m_pFont = font; }
  void SetStatusWindow(TextTarget* status) { m_pStatus = status; }

  // The pane's command: true when it has something to show, false when the
  // user cancelled or the input was refused (the pane showed its own message).
  virtual bool RunCommand() = 0;
  // True exactly while the pane's face detection runs.
  virtual bool IsDetectionRunning() { return false; }

 protected:
  const QFont* m_pFont = nullptr;
  TextTarget* m_pStatus = nullptr;
};

}  // namespace orvane
