// The workbench beside the device window: record and replay key scripts (with the files the panes
// open), save a picture of the window, copy the screen's text, open a dropped photograph or
// recording on the device, and read the device's data folder again (telling what it refused, then
// and when the device starts). It reaches the device only through the control's interface: keys
// through the page bridge, as the page's keys go, the rest through the bridge's DeviceClient.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <string>

#include "host/key_player.h"
#include "host/key_recorder.h"
#include "textentry/device_services.h"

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
  // The picture as a PNG at `path`; false when it cannot be written.
  bool SaveScreenshot(const QString& path) const;
  // The device screen's text with its line breaks as the clipboard keeps them; empty while the
  // page has no device.
  QString ScreenText() const;
  void CopyScreenText() const;
  // Opens a dropped file on the device as if chosen in its pane's file dialog, or tells why not.
  void OpenDroppedFile(const QList<QUrl>& urls);
  // Tells the person `text` in a message over the window, once the call under way has returned.
  void Tell(const QString& text);
  // Reads the device's data folder again; a file refused is told, and the table in use stays.
  void ReloadData();

  const KeyRecorder& recorder() const { return m_recorder; }
  const KeyPlayer& player() const { return m_player; }
  // What the workbench is doing while it lasts ("recording keys to a.keys"), for the window's
  // title; empty when it is doing nothing.
  QString Activity() const;

 signals:
  // Recording or replaying started or ended.
  void activityChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChooseRecording();
  void ChooseReplay();
  void ChooseScreenshot();
  // A file for a pane, as if chosen in its dialog; a refusal is told to the person.
  void OpenFile(Pane pane, const QString& path);
  void PlayStep(const KeyStep& step);
  // Shows what the pane noted about the file it opened, if anything.
  void ShowFileNote();
  // Shows a replayed key pressed on the page for a moment.
  void LightKey(const std::string& key, int forMs);
  bool IsOurs(QObject* watched) const;
  QString RecordingName() const;
  QString ReplayName() const;

  QWidget* m_window;
  QWebEngineView* m_view;
  PageBridge* m_bridge;
  KeyRecorder m_recorder;
  KeyPlayer m_player;
  int m_lightMs = 0;
  QString m_replayPath;
};

}  // namespace orvane
