// What the device asks of the person at the desk: a file to open, a file to save to, an OK to a
// message, a yes or no. Panes ask through Prompts(), so tests in the same program can answer in the
// person's place (SetPrompts); by default Qt's own dialogs ask. Each binary keeps its own answerer
// (the control library exports only its entry points): a host hands the device a file through the
// control's interface, never an answerer. Header-only, like the pane contract.
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "widgetkit/user_settings.h"

namespace orvane {

// One entry of a file dialog's type list: what the user reads and the patterns it selects
// (';'-separated), as the device words them.
struct FileFilter {
  QString label;
  QString patterns;
};

class UserPrompts {
 public:
  virtual ~UserPrompts() = default;

  // False when the user cancelled. path receives the chosen file.
  virtual bool OpenFile(QWidget* parent, const std::vector<FileFilter>& filters, QString* path) = 0;
  // As OpenFile; filterIndex receives the index of the entry selected when the user confirmed.
  // The dialog itself never asks about replacing a file: the caller asks about the name it writes.
  virtual bool SaveFile(QWidget* parent, const std::vector<FileFilter>& filters, QString* path,
                        int* filterIndex) = 0;
  // A message with an OK button only.
  virtual void Message(QWidget* parent, const QString& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool Ask(QWidget* parent, const QString& text) = 0;
};

// Qt's dialogs, owned by the parent's window, centred on it and titled as it is (an untitled box
// would carry the program's name). File dialogs start in the folder last used. Pattern case is
// loosened for case-sensitive file systems: "*.jpg" also lists "PHOTO.JPG", as the device's own
// file system would.
class QtUserPrompts : public UserPrompts {
 public:
  bool OpenFile(QWidget* parent, const std::vector<FileFilter>& filters, QString* path) override {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    Prepare(dialog, NameFilters(filters));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    *path = dialog.selectedFiles().first();
    RememberFolderOf(*path);
    return true;
  }

  bool SaveFile(QWidget* parent, const std::vector<FileFilter>& filters, QString* path,
                int* filterIndex) override {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList names = NameFilters(filters);
    Prepare(dialog, names);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    *path = dialog.selectedFiles().first();
    RememberFolderOf(*path);
    *filterIndex = std::max<int>(0, static_cast<int>(names.indexOf(dialog.selectedNameFilter())));
    return true;
  }

  void Message(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, TitleOf(parent), text, QMessageBox::Ok);
  }

  bool Ask(QWidget* parent, const QString& text) override {
    return QMessageBox::question(parent, TitleOf(parent), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  }

  // Qt's filter strings: the label as it is, then the patterns in the parentheses Qt reads them
  // from, in their own, lower and upper case; the dialog hides those details.
  static QStringList NameFilters(const std::vector<FileFilter>& filters) {
    QStringList names;
    for (const FileFilter& f : filters) {
      QStringList patterns;
      for (const QString& p : f.patterns.split(u';', Qt::SkipEmptyParts)) {
        for (const QString& variant : {p, p.toLower(), p.toUpper()})
          if (!patterns.contains(variant)) patterns << variant;
      }
      names << f.label + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return names;
  }

 private:
  static void Prepare(QFileDialog& dialog, const QStringList& names) {
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(names);
    const QString folder = LastUsedFolder();
    if (!folder.isEmpty()) dialog.setDirectory(folder);
  }

  static QString TitleOf(QWidget* parent) { return parent ? parent->window()->windowTitle() : QString(); }
};

namespace detail {
inline UserPrompts*& CurrentPrompts() {
  static UserPrompts* current = nullptr;
  return current;
}
}  // namespace detail

// Qt's dialogs: who answers when nobody else is installed.
inline UserPrompts& QtPrompts() {
  static QtUserPrompts qtPrompts;
  return qtPrompts;
}

// Who answers now: the installed prompts, or Qt's dialogs.
inline UserPrompts& Prompts() {
  UserPrompts* current = detail::CurrentPrompts();
  return current ? *current : QtPrompts();
}

// Borrowed; null gives the questions back to Qt's dialogs.
inline void SetPrompts(UserPrompts* prompts) { detail::CurrentPrompts() = prompts; }

}  // namespace orvane
