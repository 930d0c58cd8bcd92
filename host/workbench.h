// The workbench beside the device window: record and replay key scripts, save a picture of the
// window, copy the screen's text, and open a dropped photograph or recording on the device. It
// reaches the device only through the page bridge, as the page's keys do; the device itself is
// unchanged.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <string>

#include "host/key_player.h"
#include "host/key_recorder.h"

class QMenu;
class QWebEngineView;
class QWidget;

namespace orvane {

class PageBridge;

class Workbench : public QObject {
  Q_OBJECT

 public:
  // `window` shows `view`, whose page's controls `bridge` holds.
  Workbench(QWidget* window, QWebEngineView* view, PageBridge* bridge);
  ~Workbench() override;

  // The workbench's entries of the window menu, as they read now.
  void AddActions(QMenu* menu);

  // The steps behind the entries, without their dialogs. Failures are told through Prompts().
  bool StartRecording(const QString& path);
  void StopRecording();
  bool Replay(const QString& path, int intervalMs);
  QImage GrabWindow() const;
  // The device screen's text as it shows it; empty while the page has no device.
  QString ScreenText() const;
  void CopyScreenText() const;
  // Opens a dropped file on the device as if chosen in its pane's file dialog, or tells why not.
  void OpenDroppedFile(const QList<QUrl>& urls);

  const KeyRecorder& recorder() const { return m_recorder; }
  const KeyPlayer& player() const { return m_player; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChooseRecording();
  void ChooseReplay();
  void ChooseScreenshot();
  // Shows a replayed key pressed on the page for a moment.
  void LightKey(const std::string& key, int forMs);
  bool IsOurs(QObject* watched) const;

  QWidget* m_window;
  QWebEngineView* m_view;
  PageBridge* m_bridge;
  KeyRecorder m_recorder;
  KeyPlayer m_player;
  int m_lightMs = 0;
};

}  // namespace orvane
