// What the device requires of a pane that can cover its screen: a caption
// font, the status line to write into while shown, the scale the device is
// drawn at, and its command.
#pragma once

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "textentry/text_target.h"
#include "widgetkit/user_prompts.h"

namespace orvane {

// Who chose the file a pane's command opens.
enum class FileChoice {
  kInDialog,  // the person, in the pane's own dialog: the pane tells them what it has to say
  kGiven,     // a caller (a drop, a script, a host's call): what the pane has to say goes back to it
};

class CPane : public QWidget {
 public:
  using QWidget::QWidget;

  // The pane keeps the pointer: the device's font outlives it.
  void SetTextFont(const QFont* font) { m_pFont = font; }
  void SetStatusWindow(TextTarget* status) { m_pStatus = status; }
  // The device is drawn at `scale` times its own size: the pane lays out and paints in the
  // device's own pixels on a painter scaled by it (ScalePainter), its captions drawn at the larger
  // size and its pictures stretched to it (DrawHalftone), and reads pointer positions back with
  // DevicePoint.
  void SetScale(double scale) {
    m_scale = scale;
    update();
  }
  double scale() const { return m_scale; }

  // The pane's command on `file` (local 8-bit encoding), or on the file the user chooses in the
  // pane's dialog when none is given; the same checks, messages and pictures either way. True when
  // it has something to show, false when the user cancelled or the input was refused.
  virtual bool RunCommand(const std::optional<std::string>& file) = 0;
  // True exactly while the pane's face detection runs.
  virtual bool IsDetectionRunning() { return false; }

  // The file of the last command that had something to show (local 8-bit encoding).
  const std::string& openedFile() const { return m_openedFile; }
  // Why the last command refused a file it was given; empty otherwise (a file chosen in the dialog
  // is refused to the person, in a message).
  const QString& refusal() const { return m_refusal; }
  // What the pane noted about the last file for whoever holds the device to show (the voice table
  // used instead of a damaged one, a photograph cut short); empty normally. The device's own texts
  // never carry it.
  const QString& fileNote() const { return m_fileNote; }

 protected:
  // How a command starts: the last command's refusal and note are forgotten, and the file it opens
  // is `given`, or the one the person chooses in the pane's dialog (with `filters`). False when the
  // person cancelled.
  bool TakeFile(const std::optional<std::string>& given, const std::vector<FileFilter>& filters, std::string& file) {
    m_refusal.clear();
    m_fileNote.clear();
    if (given) {
      file = *given;
      return true;
    }
    QString path;
    if (!Prompts().OpenFile(this, filters, &path)) return false;
    file = QFile::encodeName(path).toStdString();
    return true;
  }
  // The command refuses its file: the person who chose it is told, a caller that gave it keeps why.
  void Refuse(FileChoice choice, const QString& why);
  // Something the person should know about the file: told to the person who chose it, noted for
  // the host otherwise.
  void Notify(FileChoice choice, const QString& note);
  // A note for the host to show, whoever chose the file.
  void NoteForHost(const QString& note) { m_fileNote = m_fileNote.isEmpty() ? note : m_fileNote + u'\n' + note; }
  // A command calls this once it has something to show.
  void SetOpenedFile(const std::string& file) { m_openedFile = file; }
  // A painter on the pane that takes the device's own pixels.
  void ScalePainter(QPainter& painter) const {
    if (m_scale != 1.0) painter.scale(m_scale, m_scale);
  }
  // A point of the widget in the device's own pixels.
  QPoint DevicePoint(const QPointF& widgetPoint) const { return (widgetPoint / m_scale).toPoint(); }

  const QFont* m_pFont = nullptr;
  TextTarget* m_pStatus = nullptr;

 private:
  double m_scale = 1.0;
  std::string m_openedFile;
  QString m_refusal;
  QString m_fileNote;
};

inline void CPane::Refuse(FileChoice choice, const QString& why) {
  if (choice == FileChoice::kInDialog) Prompts().Message(this, why);
  else m_refusal = why;
}

inline void CPane::Notify(FileChoice choice, const QString& note) {
  if (choice == FileChoice::kInDialog) Prompts().Message(this, note);
  else NoteForHost(note);
}

}  // namespace orvane
