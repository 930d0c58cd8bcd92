// CTrovikAboutDlg: the About box. It names the voice template table the device answers with, the
// data files it uses (as the device tells them), the name the device answers to on the session
// bus, and the physical keyboard's map.
#pragma once

#include <QDialog>

namespace orvane {

class CTrovikAboutDlg : public QDialog {
  Q_OBJECT

 public:
  // `busName` is empty when the device is not on the session bus; `dataFiles` is the device's
  // DataFiles, a line each.
  CTrovikAboutDlg(const QString& busName, const QString& dataFiles, QWidget* parent = nullptr);
};

}  // namespace orvane
