// The control's properties as a property sheet: one tab holding COrvanePropPage, and OK,
// Cancel and Apply. The page has nothing to exchange, so OK and Apply change nothing.
#pragma once

#include <QDialog>

namespace orvane::varnock {

class COrvanePropPage;

class ControlPropertySheet : public QDialog {
  Q_OBJECT

 public:
  // Parented to the control, whose window it is shown over.
  explicit ControlPropertySheet(QWidget* control);

 private:
  COrvanePropPage* m_page;
};

// The control's Properties verb: shows the sheet modally; QDialog::Accepted for OK.
int ShowControlProperties(QWidget* control);

}  // namespace orvane::varnock
