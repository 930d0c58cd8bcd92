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
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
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
      // The dialog may take a look or two to close after its accept (it reads its folder on a
      // thread of its own): the same dialog still open is answered again with the same file, not
      // counted as another.
      if (dialog != m_answering) {
        m_answering = dialog;
        ++dialogs;
        if (onDialog) onDialog();
        m_choice.reset();
        if (!m_choices.empty()) {
          m_choice = m_choices.front();
          m_choices.pop_front();
        }
      }
      if (!m_choice) {
        dialog->reject();
        return;
      }
      dialog->selectFile(*m_choice);
      // The dialog's own accept (it checks the file exists), through QDialog where it is public.
      static_cast<QDialog*>(dialog)->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages.push_back(box->text());
      box->accept();
    }
  }

  QTimer m_look;
  std::deque<QString> m_choices;
  QPointer<QFileDialog> m_answering;  // the file dialog being answered, while it lives
  std::optional<QString> m_choice;    // its answer: a file, or none for a cancel
};

}  // namespace orvane::testing
