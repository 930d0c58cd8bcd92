// CTrovikAboutDlg: the About box.
#pragma once

#include <QDialog>

namespace orvane {

class CTrovikAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CTrovikAboutDlg(QWidget* parent = nullptr);
};

}  // namespace orvane
