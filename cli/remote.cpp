// orvane remote [--instance NAME] keys KEY... | screen | open FILE | screenshot OUT.png | watch:
// talks to a running trovik on the session bus (org.orvane.Device, host/org.orvane.Device.xml).
// keys presses the keys (refused as orvane keys refuses them), screen prints {"screen","status"}
// as orvane keys does, open opens a photograph or a recording in its pane (decided as a drop on the
// window is), screenshot saves a PNG of the window, watch prints the state now and then one line
// per ScreenChanged until the device goes. --instance names another running copy (the name its
// About box shows, or its last part, p<PID>). No running device is a message and status 1.
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

#include "cli/commands.h"
#include "cli/json.h"
#include "cli/offscreen_application.h"
#include "cli/translated.h"
#include "platform/file_kind.h"
#include "registration/bus_names.h"

namespace orvane::cli {
namespace {

// Keys and files may wait for a person: a pane's dialog or message is answered at the window.
constexpr int kWaitForThePerson = INT_MAX;

std::string Utf8(const QString& text) { return text.toStdString(); }

int Fail(const std::string& message, int status = 1) {
  Tell(stderr, QStringLiteral("orvane remote: %1"), {message});
  return status;
}

// The running device at one bus name.
class Device {
 public:
  Device(QDBusConnection bus, QString service) : m_bus(std::move(bus)), m_service(std::move(service)) {}

  const QString& service() const { return m_service; }

  // The method's reply; an error reply as it came.
  QDBusMessage Call(const char* method, const QVariantList& arguments = {}, int timeout = -1) {
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, QString::fromLatin1(registration::kBusObjectPath),
                                                       QString::fromLatin1(registration::kBusInterface),
                                                       QString::fromLatin1(method));
    call.setArguments(arguments);
    return m_bus.call(call, QDBus::Block, timeout);
  }

  QDBusConnection& bus() { return m_bus; }

 private:
  QDBusConnection m_bus;
  QString m_service;
};

// The exit status for an error reply, with its message: a key the device lacks is the caller's
// mistake (as for orvane keys), the rest the device's answer.
int ErrorStatus(const QDBusMessage& reply) {
  if (reply.errorName() == QLatin1String(registration::kBusErrorUnknownKey)) return Fail(Utf8(reply.errorMessage()), kUsageError);
  return Fail(Utf8(reply.errorMessage()));
}

bool IsError(const QDBusMessage& reply) { return reply.type() == QDBusMessage::ErrorMessage; }

std::string StateJson(const QString& screen, const QString& status) {
  return "{\"screen\": " + JsonString(Utf8(screen)) + ", \"status\": " + JsonString(Utf8(status)) + "}\n";
}

// What the device shows now; empty with the failure's status in `status`.
std::string CurrentState(Device& device, int& status) {
  const QDBusMessage screen = device.Call("ScreenText");
  if (IsError(screen)) {
    status = ErrorStatus(screen);
    return {};
  }
  const QDBusMessage line = device.Call("StatusText");
  if (IsError(line)) {
    status = ErrorStatus(line);
    return {};
  }
  status = 0;
  return StateJson(screen.arguments().value(0).toString(), line.arguments().value(0).toString());
}

int Keys(Device& device, int argc, char** argv) {
  QStringList keys;
  for (int i = 0; i < argc; ++i) keys << QString::fromLocal8Bit(argv[i]);
  const QDBusMessage reply = device.Call("SendKeys", {keys}, kWaitForThePerson);
  return IsError(reply) ? ErrorStatus(reply) : 0;
}

int Screen(Device& device) {
  int status = 0;
  const std::string state = CurrentState(device, status);
  std::fputs(state.c_str(), stdout);
  return status;
}

int Open(Device& device, const char* file) {
  // The device's folder is not ours: it is given the whole path.
  const QString path = QFileInfo(QString::fromLocal8Bit(file)).absoluteFilePath();
  const FileType type = TypeOfFile(file);
  const char* method = type.kind == FileKind::kPhotograph ? "OpenPhoto"
                       : type.kind == FileKind::kRecording ? "OpenRecording"
                                                          : nullptr;
  if (method == nullptr)
    return Fail(WithValues(Tr("orvane", "%1 is neither a photograph nor a wave recording (%2)"), {file, type.description}));
  const QDBusMessage reply = device.Call(method, {path}, kWaitForThePerson);
  if (IsError(reply)) return ErrorStatus(reply);
  const bool shown = reply.arguments().value(0).toBool();
  std::printf("{\"file\": %s, \"pane\": \"%s\", \"shown\": %s}\n", JsonString(Utf8(path)).c_str(),
              type.kind == FileKind::kPhotograph ? "face" : "voice", shown ? "true" : "false");
  return shown ? 0 : Fail(WithValues(Tr("orvane", "the pane declined %1 (the device shows why)"), {file}));
}

int Screenshot(Device& device, const char* out) {
  const QString path = QFileInfo(QString::fromLocal8Bit(out)).absoluteFilePath();
  const QDBusMessage reply = device.Call("SaveScreenshot", {path});
  return IsError(reply) ? ErrorStatus(reply) : 0;
}

// Prints each change as it is told, one flushed line each, until the device leaves the bus.
class Watcher : public QObject {
  Q_OBJECT

 public slots:
  void ScreenChanged(const QString& screen, const QString& status) {
    std::fputs(StateJson(screen, status).c_str(), stdout);
    std::fflush(stdout);
  }
};

int Watch(Device& device) {
  Watcher watcher;
  if (!device.bus().connect(device.service(), QString::fromLatin1(registration::kBusObjectPath),
                            QString::fromLatin1(registration::kBusInterface), QStringLiteral("ScreenChanged"), &watcher,
                            SLOT(ScreenChanged(QString, QString))))
    return Fail(WithValues(Tr("orvane", "cannot listen to %1: %2"),
                           {Utf8(device.service()), Utf8(device.bus().lastError().message())}));
  QDBusServiceWatcher gone(device.service(), device.bus(), QDBusServiceWatcher::WatchForUnregistration);
  QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, [] { QCoreApplication::exit(0); });
  // Listening before asking: no change falls between the state now and the first change told.
  int status = 0;
  const std::string state = CurrentState(device, status);
  if (status != 0) return status;
  std::fputs(state.c_str(), stdout);
  std::fflush(stdout);
  return QCoreApplication::exec();
}

}  // namespace

int RunRemote(int argc, char** argv) {
  QString service = QString::fromLatin1(registration::kBusService);
  int i = 0;
  if (i + 1 < argc && std::strcmp(argv[i], "--instance") == 0) {
    const QString name = QString::fromLocal8Bit(argv[i + 1]);
    // A copy's whole name, or its last part as its About box ends it.
    service = name.contains(u'.') ? name : service + u'.' + name;
    i += 2;
  }
  if (i == argc) {
    return TellUsage({kRemoteSynopsis});
  }
  const char* command = argv[i++];
  const int rest = argc - i;
  const bool known = (std::strcmp(command, "keys") == 0) ||
                     ((std::strcmp(command, "screen") == 0 || std::strcmp(command, "watch") == 0) && rest == 0) ||
                     ((std::strcmp(command, "open") == 0 || std::strcmp(command, "screenshot") == 0) && rest == 1);
  if (!known) {
    return TellUsage({kRemoteSynopsis});
  }

  const auto app = EnsureOffscreenApplication<QCoreApplication>();
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return Fail(WithValues(Tr("orvane", "no session bus to find a running device on (%1)"),
                           {Utf8(bus.lastError().message())}));
  if (!bus.interface()->isServiceRegistered(service))
    return Fail(WithValues(Tr("orvane", "no running device answers as %1 (start trovik, or name another copy with --instance)"),
                           {Utf8(service)}));
  Device device(bus, service);
  if (std::strcmp(command, "keys") == 0) return Keys(device, rest, argv + i);
  if (std::strcmp(command, "screen") == 0) return Screen(device);
  if (std::strcmp(command, "open") == 0) return Open(device, argv[i]);
  if (std::strcmp(command, "screenshot") == 0) return Screenshot(device, argv[i]);
  return Watch(device);
}

}  // namespace orvane::cli

#include "remote.moc"
