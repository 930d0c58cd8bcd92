// CTrovikDlg: the device window. Frameless and shaped like the device, it
// shows the device page in a browser view; the page's controls come from the
// control library through PageBridge.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

#include "host/page_bridge.h"

class QMenu;
class QWebEngineView;
class QWebChannel;

namespace orvane {

class DeviceBus;
class Workbench;

class CTrovikDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 486;
  static constexpr int kHeight = 419;

  // Shows the device page at `page` (a local file); its controls come from the libraries the
  // class registry names, or from those `lookup` names.
  explicit CTrovikDlg(const QString& page, QWidget* parent = nullptr);
  CTrovikDlg(const QString& page, PageBridge::ServerLookup lookup, QWidget* parent = nullptr);
  ~CTrovikDlg() override;

  QWebEngineView* view() const { return m_view; }
  PageBridge* bridge() const { return m_bridge; }
  Workbench* workbench() const { return m_workbench; }
  // The device on the session bus, once the program has put it there (DeviceBus::Register).
  DeviceBus* bus() const { return m_bus; }

 signals:
  // The page finished loading (ok is false for the browser's error page).
  void pageLoaded(bool ok);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The physical keyboard: keys for this window go to the device (keyboard_map.h).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Right click on the device, F10, the Menu key and Alt+Space open the window menu.
  void OfferWindowMenu();
  // Every entry of the window menu, in order; each way in shows this one list.
  void FillWindowMenu(QMenu* menu);
  void ShowWindowMenu(const QPoint& at);
  // Where the menu opens when asked from the keyboard.
  QPoint KeyboardMenuPoint() const;
  void ShowAbout();

  QIcon m_hIcon;
  QWebEngineView* m_view;
  QWebChannel* m_channel;
  PageBridge* m_bridge;
  Workbench* m_workbench;
  DeviceBus* m_bus;
};

}  // namespace orvane
