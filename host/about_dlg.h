// CTrovikAboutDlg: the About box. It names the voice template table the device answers with
// and the physical keyboard's map.
#pragma once

#include <QDialog>

namespace orvane {

class CTrovikAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CTrovikAboutDlg(QWidget* parent = nullptr);
};

}  // namespace orvane
