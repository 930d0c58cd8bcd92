// What the device requires of a pane that can cover its screen: a caption
// font, the status line to write into while shown, and its command.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "textentry/text_target.h"

namespace orvane {

class CPane : public QWidget {
 public:
  using QWidget::QWidget;

  // The pane keeps the pointer: the device's font outlives it.
  void SetTextFont(const QFont* font) { m_pFont = font; }
  void SetStatusWindow(TextTarget* status) { m_pStatus = status; }

  // The pane's command on `file` (local 8-bit encoding), or on the file the user chooses in the
  // pane's dialog when none is given; the same checks and messages either way. True when it has
  // something to show, false when the user cancelled or the input was refused (the pane showed
  // its own message).
  virtual bool RunCommand(const std::optional<std::string>& file) = 0;
  // True exactly while the pane's face detection runs.
  virtual bool IsDetectionRunning() { return false; }

  // The file of the last command that had something to show (local 8-bit encoding).
  const std::string& openedFile() const { return m_openedFile; }
  // What the pane noted about that file for the person (that a photograph was cut short, say);
  // empty normally. The device's own texts never carry it.
  const QString& fileNote() const { return m_fileNote; }

 protected:
  // A command calls this once it has something to show.
  void SetOpenedFile(const std::string& file, const QString& note = QString()) {
    m_openedFile = file;
    m_fileNote = note;
  }

  const QFont* m_pFont = nullptr;
  TextTarget* m_pStatus = nullptr;

 private:
  std::string m_openedFile;
  QString m_fileNote;
};

}  // namespace orvane
