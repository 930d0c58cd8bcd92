// The control's properties as a property sheet: one tab holding COrvanePropPage, and OK,
// Cancel and Apply. The page has nothing to exchange, so OK and Apply change nothing.
#pragma once

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace orvane::varnock {

class COrvanePropPage;

class ControlPropertySheet : public QDialog {
  Q_OBJECT

 public:
  // Parented to the control, whose window it is shown over.
  explicit ControlPropertySheet(QWidget* control);

  QTabWidget* tabs() const { return m_tabs; }
  COrvanePropPage* page() const { return m_page; }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }
  QPushButton* applyButton() const { return m_apply; }

 private:
  QTabWidget* m_tabs;
  COrvanePropPage* m_page;
  QPushButton* m_ok;
  QPushButton* m_cancel;
  QPushButton* m_apply;
};

// The control's Properties verb: shows the sheet modally; QDialog::Accepted for OK.
int ShowControlProperties(QWidget* control);

}  // namespace orvane::varnock
