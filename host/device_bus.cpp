/*
 * Answers the bus calls on the device. Reads and screenshots are answered at once; keys and files
 * become PendingCalls in one queue, which Work empties step by step on the GUI thread, pausing on
 * a timer while a detection runs. The reply to a queued call is held back and sent from the stored
 * message when its last step is done. Register has to run before anything can be reached over the
 * bus.
 */
#include "host/device_bus.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDialog>
#include <QDir>
#include <utility>

#include "device_adaptor.h"  // made from org.orvane.Device.xml
#include "host/page_bridge.h"
#include "host/workbench.h"
#include "registration/bus_names.h"
#include "registration/identity.h"
#include "textentry/device_keys.h"

namespace orvane {
namespace {

constexpr const char* kKeysHint = " (orvane --help lists the keys)";

// The words the control's InputMode and MenuOpen answer with: the bus reports them unchanged.
const char* MenuWord(DeviceInputState::Menu menu) {
  switch (menu) {
    case DeviceInputState::Menu::kCursor: return registration::kMenuCursor;
    case DeviceInputState::Menu::kMain: return registration::kMenuMain;
    case DeviceInputState::Menu::kCandidates: return registration::kMenuCandidates;
    default: return registration::kMenuNone;
  }
}

}  // namespace

DeviceBus::DeviceBus(PageBridge* bridge, Workbench* workbench, QDialog* window)
    : QObject(window), m_bridge(bridge), m_workbench(workbench), m_window(window) {
  // QtDBus finds the adaptor as a child of the registered object, so it is made before Register
  // runs; as a child it is also deleted with this object.
  new DeviceAdaptor(this);
  connect(m_bridge->device(), &DeviceClient::screenChanged, this,
          [this] { emit ScreenChanged(m_bridge->device()->ScreenText(), m_bridge->device()->StatusText()); });
  // Single shot: a Work that still has to wait starts it again, so nothing ticks while the queue
  // is empty.
  m_waitForDetection.setSingleShot(true);
  m_waitForDetection.setInterval(kDetectionLookMs);
  connect(&m_waitForDetection, &QTimer::timeout, this, &DeviceBus::Work);
}

bool DeviceBus::Register(QString* why) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    *why = bus.lastError().message();
    return false;
  }
  // The object goes on the bus before the name is taken, so a caller that finds the name finds the
  // object too.
  if (!bus.registerObject(QString::fromLatin1(registration::kBusObjectPath), this)) {
    *why = bus.lastError().message();
    return false;
  }
  // Single shot, so a device attached again later does not take a second name.
  if (m_bridge->device()->attached())
    TakeName();
  else
    connect(m_bridge->device(), &DeviceClient::attachedToDevice, this, &DeviceBus::TakeName, Qt::SingleShotConnection);
  return true;
}

void DeviceBus::TakeName() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString first = QString::fromLatin1(registration::kBusService);
  // With process id 1234 the second name is the first one, the copy prefix and "1234". If both are
  // refused, m_serviceName stays empty.
  for (const QString& name :
       {first, first + QString::fromLatin1(registration::kBusCopyPrefix) + QString::number(::getpid())}) {
    if (bus.registerService(name)) {
      m_serviceName = name;
      return;
    }
  }
}

void DeviceBus::Refuse(const char* error, const QString& message) {
  // An error reply needs the message of a current bus call; outside one there is nobody to answer.
  if (calledFromDBus()) sendErrorReply(QString::fromLatin1(error), message);
}

bool DeviceBus::DeviceThere() {
  if (m_bridge->device()->attached()) return true;
  Refuse(registration::kBusErrorNoDevice, QStringLiteral("the device page is still loading"));
  return false;
}

bool DeviceBus::TakeAbsolute(const QString& path) {
  if (!path.isEmpty() && QDir::isAbsolutePath(path)) return true;
  Refuse(registration::kBusErrorNotAbsolute, QStringLiteral("not an absolute path: '%1'").arg(path));
  return false;
}

void DeviceBus::SendKeys(const QStringList& keys) {
  // All or nothing: a script's mistake never leaves the device half way through its keys.
  for (const QString& key : keys) {
    const std::string refusal = KeyRefusal(key.toStdString());
    if (!refusal.empty()) return Refuse(registration::kBusErrorUnknownKey, QString::fromStdString(refusal + kKeysHint));
  }
  // Comes after the key check, so a wrong key is reported even while the page is loading.
  if (!DeviceThere()) return;
  // The message is copied now because the call's context is gone once this method returns. An
  // empty list is queued as well and answered in its turn.
  Queue({calledFromDBus() ? message() : QDBusMessage(), keys, Pane::kFace, QString()});
}

// Not queued: it shows the screen as it is now, even with keys still waiting. The empty text after
// a refusal is not sent, since the error reply has gone out.
QString DeviceBus::ScreenText() { return DeviceThere() ? m_bridge->device()->ScreenText() : QString(); }

QString DeviceBus::StatusText() { return DeviceThere() ? m_bridge->device()->StatusText() : QString(); }

QVariantMap DeviceBus::InputState() {
  if (!DeviceThere()) return {};
  const DeviceInputState state = m_bridge->device()->InputState();
  return {{QStringLiteral("mode"),
           QString::fromLatin1(state.pinyin ? registration::kInputModePinyin : registration::kInputModeEnglish)},
          {QStringLiteral("composition"), state.composition},
          {QStringLiteral("menu"), QString::fromLatin1(MenuWord(state.menu))},
          {QStringLiteral("prefix"), state.prefixPending},
          {QStringLiteral("pane"), state.paneShown},
          {QStringLiteral("detecting"), state.detectionRunning}};
}

bool DeviceBus::OpenPhoto(const QString& path) {
  if (TakeAbsolute(path) && DeviceThere())
    Queue({calledFromDBus() ? message() : QDBusMessage(), {}, Pane::kFace, path});
  // Not the caller's answer: either a refusal has been sent, or Step sends the real one later.
  return false;
}

bool DeviceBus::OpenRecording(const QString& path) {
  if (TakeAbsolute(path) && DeviceThere())
    Queue({calledFromDBus() ? message() : QDBusMessage(), {}, Pane::kVoice, path});
  return false;
}

// Skips the queue as well, so a picture asked for while keys wait shows the window before they are
// taken.
void DeviceBus::SaveScreenshot(const QString& path) {
  if (!TakeAbsolute(path)) return;
  if (!m_workbench->SaveScreenshot(path))
    Refuse(registration::kBusErrorCannotWrite, QStringLiteral("cannot write the screenshot %1").arg(path));
}

void DeviceBus::Close() {
  // After the reply: the window's end ends the program.
  QMetaObject::invokeMethod(m_window, &QDialog::reject, Qt::QueuedConnection);
}

void DeviceBus::Queue(PendingCall call) {
  // Must be set before the bus method returns, or QtDBus would send the return value as the reply.
  if (calledFromDBus()) setDelayedReply(true);
  m_calls.push_back(std::move(call));
  Work();
}

void DeviceBus::Work() {
  // A step may open a dialog of the device, whose event loop brings further calls: they join the
  // queue, and this loop takes them once the step is back.
  if (m_working) return;
  m_working = true;
  while (!m_calls.empty()) {
    // Looked at before each step, not once per call, because a key may itself start a detection.
    // On a wait the call stays at the front with the keys it has left.
    if (m_bridge->device()->DetectionRunning() || !Step(m_calls.front())) {
      m_waitForDetection.start();
      break;
    }
  }
  m_working = false;
}

// `call` is the queue's front element. Calls may join during a step, but push_back on a deque
// leaves references to its elements valid; the pop must come after the last use of `call`. Keys
// "a", "b" take three steps: one for each key, then one that finds the call empty and replies.
bool DeviceBus::Step(PendingCall& call) {
  if (call.keys.isEmpty() && call.path.isEmpty()) {
    Reply(call, {});
    m_calls.pop_front();
    return true;
  }
  if (!call.keys.isEmpty()) {
    const QString key = call.keys.front();
    const HRESULT hr = m_bridge->SendDeviceKey(key);
    if (hr == S_FALSE) return false;  // dropped: a detection began meanwhile
    // The whole call is given up here; keys taken in earlier steps stay taken.
    if (hr == RPC_E_CALL_REJECTED) {
      ReplyError(call, registration::kBusErrorBusy,
                 QStringLiteral("a dialog of the device is open: key '%1' and those after it were not sent").arg(key));
      m_calls.pop_front();
      return true;
    }
    call.keys.pop_front();
    return true;
  }
  QString why;
  const HRESULT hr = m_bridge->device()->OpenFile(call.pane, call.path, &why);
  // Three outcomes: an open dialog or a failure code gives an error reply, S_OK answers true, and
  // S_FALSE, which is no failure code, answers false.
  if (hr == RPC_E_CALL_REJECTED)
    ReplyError(call, registration::kBusErrorBusy,
               QStringLiteral("a dialog of the device is open: %1 was not opened").arg(call.path));
  else if (Failed(hr))
    ReplyError(call, registration::kBusErrorBadFile, why);
  else
    Reply(call, {hr == S_OK});
  // The pane's refusal is the person's to read, in the window, as a drop's would be.
  if (hr == S_FALSE && !why.isEmpty()) m_workbench->Tell(why);
  m_calls.pop_front();
  return true;
}

void DeviceBus::Reply(const PendingCall& call, const QVariantList& values) {
  // A call made directly was queued with an empty message, whose type is not a method call, so it
  // gets no reply.
  if (call.message.type() != QDBusMessage::MethodCallMessage) return;
  QDBusConnection::sessionBus().send(call.message.createReply(values));
}

void DeviceBus::ReplyError(const PendingCall& call, const char* error, const QString& message) {
  if (call.message.type() != QDBusMessage::MethodCallMessage) return;
  QDBusConnection::sessionBus().send(call.message.createErrorReply(QString::fromLatin1(error), message));
}

}  // namespace orvane
