// CTrovikDlg: the device window. Frameless and shaped like the device, it
// shows the device page in a browser view; the page's controls come from the
// control library through PageBridge. At a larger scale (WindowScale) the
// window, its outline, the page and its controls grow together.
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
class WindowScale;
class Workbench;

class CTrovikDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's size at the device's own scale.
  static constexpr int kWidth = 486;
  static constexpr int kHeight = 419;
  // The title, as the device names its window; recording and replaying add to it while they last.
  static constexpr char kTitle[] = "Orvane Keys";

  // Shows the device page at `page` (a local file); its controls come from the libraries the
  // class registry names, or from those `lookup` names.
  explicit CTrovikDlg(const QString& page, QWidget* parent = nullptr);
  CTrovikDlg(const QString& page, PageBridge::ServerLookup lookup, QWidget* parent = nullptr);
  ~CTrovikDlg() override;

  QWebEngineView* view() const { return m_view; }
  PageBridge* bridge() const { return m_bridge; }
  Workbench* workbench() const { return m_workbench; }
  WindowScale* scale() const { return m_scale; }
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
  // Ctrl+plus, Ctrl+minus and Ctrl+0 change the window's scale.
  void OfferScaleKeys();
  // Sizes and shapes the window, the page and its controls for the scale.
  void ApplyScale();
  // The device's title, and what the workbench is doing while it lasts.
  void UpdateTitle();
  void FillScaleMenu(QMenu* menu);
  // Every entry of the window menu, in order; each way in shows this one list.
  void FillWindowMenu(QMenu* menu);
  void ShowWindowMenu(const QPoint& at);
  // Where the menu opens when asked from the keyboard.
  QPoint KeyboardMenuPoint() const;
  void ShowAbout();

  QIcon m_hIcon;
  WindowScale* m_scale;
  QWidget* m_background;
  QWebEngineView* m_view;
  QWebChannel* m_channel;
  PageBridge* m_bridge;
  Workbench* m_workbench;
  DeviceBus* m_bus;
};

}  // namespace orvane
