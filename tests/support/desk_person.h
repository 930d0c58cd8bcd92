// Someone at the desk who answers the real dialogs a component shows: the control library keeps
// its own prompts, out of a test's reach, so its file dialogs and messages are answered here as a
// person would answer them. Every file dialog takes the next queued file (none left: cancelled),
// every message is read and acknowledged. It looks for them while a call runs the dialog's own
// event loop.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace orvane::testing {

class PersonAtTheDesk : public QObject {
 public:
  // How often the person looks up for a new dialog.
  static constexpr int kLookEveryMs = 10;

  PersonAtTheDesk() {
    m_look.setInterval(kLookEveryMs);
    QObject::connect(&m_look, &QTimer::timeout, this, [this] { Answer(); });
    m_look.start();
  }

  void Choose(const QString& path) { m_choices.push_back(path); }

  std::vector<QString> messages;
  int dialogs = 0;
  // Runs when a file dialog is found open, before it is answered (the call that opened it is still
  // running).
  std::function<void()> onDialog;

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      ++dialogs;
      if (onDialog) onDialog();
      if (m_choices.empty()) {
        dialog->reject();
        return;
      }
      dialog->selectFile(m_choices.front());
      m_choices.pop_front();
      // The dialog's own accept (it checks the file exists), through QDialog where it is public.
      static_cast<QDialog*>(dialog)->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages.push_back(box->text());
      box->accept();
    }
  }

  QTimer m_look;
  std::deque<QString> m_choices;
};

}  // namespace orvane::testing
