// The running device on the session bus (org.orvane.Device, host/org.orvane.Device.xml): scripts
// press its keys, read its screen and input state, open files in its panes, save a picture of the
// window and close it, and hear when the screen changes. Every call goes through the control's
// interface, as the window's own parts do (the page bridge for keys, DeviceClient for the rest);
// what a caller sends is never more than keys the device has and files to read.
//
// Keys and files are taken one call after another, each waiting while a face detection runs (the
// device would drop a key then), so a script's keys after a photograph reach the device as they
// would after the person watched the result. A reply comes once the call's last key or file is
// taken; a file the pane refuses is answered false at once, and its message shown in the window.
#pragma once

#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <deque>

#include "textentry/device_services.h"

class QDialog;

namespace orvane {

class PageBridge;
class Workbench;

class DeviceBus : public QObject, protected QDBusContext {
  Q_OBJECT

 public:
  // How often a waiting call looks whether the detection has ended.
  static constexpr int kDetectionLookMs = 50;

  DeviceBus(PageBridge* bridge, Workbench* workbench, QDialog* window);

  // Puts the device on the session bus as org.orvane.Trovik, or as org.orvane.Trovik.p<PID> when
  // another copy has that name. The name is taken once the page's device is there, so a script
  // that finds the name finds a device that answers. False, with why, when there is no session bus.
  bool Register(QString* why);
  // The name taken; empty until then, or when it could not be taken.
  const QString& serviceName() const { return m_serviceName; }

  // The bus's methods, called by the adaptor made from the interface's XML. A refusal is an error
  // reply; keys and files are answered when they have been taken (what they return is not sent).
  void SendKeys(const QStringList& keys);
  QString ScreenText();
  QString StatusText();
  QVariantMap InputState();
  bool OpenPhoto(const QString& path);
  bool OpenRecording(const QString& path);
  void SaveScreenshot(const QString& path);
  void Close();

 signals:
  void ScreenChanged(const QString& screen, const QString& status);

 private:
  // A call that gives the device keys or a file, waiting its turn.
  struct PendingCall {
    QDBusMessage message;
    QStringList keys;  // the keys still to send; or
    Pane pane = Pane::kFace;
    QString path;      // the file to open
  };

  void Queue(PendingCall call);
  // Takes the waiting calls in order until one has to wait for a detection.
  void Work();
  // One key of the first call, or its file. False when the call must wait.
  bool Step(PendingCall& call);
  void TakeName();
  void Reply(const PendingCall& call, const QVariantList& values);
  void ReplyError(const PendingCall& call, const char* error, const QString& message);
  // False (with an error reply) for a path not absolute: the caller's folder is not the device's.
  bool TakeAbsolute(const QString& path);
  // Replies with the error (when called over the bus; a direct call just returns).
  void Refuse(const char* error, const QString& message);
  // False (with an error reply) while the page has no device.
  bool DeviceThere();

  PageBridge* m_bridge;
  Workbench* m_workbench;
  QDialog* m_window;
  QString m_serviceName;
  std::deque<PendingCall> m_calls;
  bool m_working = false;
  QTimer m_waitForDetection;
};

}  // namespace orvane
