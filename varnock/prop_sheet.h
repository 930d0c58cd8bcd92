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

  QTabWidget* tabs() const { return tabs_; }
  COrvanePropPage* page() const { return page_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* applyButton() const { return apply_; }

 private:
  QTabWidget* tabs_;
  COrvanePropPage* page_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* apply_;
};

// The control's Properties verb: shows the sheet modally; QDialog::Accepted for OK.
int ShowControlProperties(QWidget* control);

}  // namespace orvane::varnock
