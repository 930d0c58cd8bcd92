// trovik: registers the control library and shows the device window.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <optional>

#include "host/command_line.h"
#include "host/control_library.h"
#include "host/device_bus.h"
#include "host/engine_notices.h"
#include "host/page_location.h"
#include "host/startup.h"
#include "host/trovik_dlg.h"
#include "host/trovik_text.h"
#include "host/window_place.h"
#include "platform/module_loader.h"
#include "platform/translations.h"

namespace {

constexpr const char* kLibraryFile = "libVarnock.so";
constexpr int kExitFailure = 1;

// A desktop session ends its programs with SIGTERM at logout. The handler only writes a byte to a
// pipe (all a signal handler may safely do); the event loop reads it and closes the windows as the
// person would, so the program ends with status 0 and its settings saved.
int g_terminatePipe[2] = {-1, -1};

void OnTerminate(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(g_terminatePipe[1], &byte, 1);
  errno = saved;
}

void CloseOnTerminate(QApplication& app) {
  if (pipe2(g_terminatePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(g_terminatePipe[0], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
    char byte;
    while (read(g_terminatePipe[0], &byte, 1) > 0) {
    }
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
  });
  struct sigaction action = {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
}

// Tells the user why the program cannot go on, on the terminal and on the screen.
int Refuse(const QString& message) {
  std::fprintf(stderr, "trovik: %s\n", qPrintable(message));
  QMessageBox::warning(nullptr, QString(), message, QMessageBox::Ok);
  return kExitFailure;
}

// Tells the user what went wrong while the device goes on, in front of its window.
void Warn(const QString& message, QWidget* window) {
  std::fprintf(stderr, "trovik: %s\n", qPrintable(message));
  auto* box = new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::Ok, window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

// No window system for Qt's default platform: Qt would abort with a core dump and a list of its
// plug-ins. A platform asked for by name (QT_QPA_PLATFORM, -platform) is left to Qt.
bool NoDisplay(int argc, char** argv) {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0) return false;
  return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  const orvane::EngineNotices notices = orvane::TakeEngineNotices(argc, argv);
  const orvane::TrovikRequest request = orvane::ReadTrovikRequest(argc, argv);
  if (request != orvane::TrovikRequest::kRun) {
    // Answered without a display: an application object of its own, without windows.
    QCoreApplication information(argc, argv);
    orvane::InstallTranslations(information, QStringLiteral("trovik"));
    const QString text = request == orvane::TrovikRequest::kHelp ? orvane::TrovikUsage() : orvane::TrovikVersion();
    std::fputs(qPrintable(text), stdout);
    return 0;
  }
  if (NoDisplay(argc, argv)) {
    QCoreApplication text(argc, argv);
    orvane::InstallTranslations(text, QStringLiteral("trovik"));
    std::fprintf(stderr, "trovik: %s\n",
                 qPrintable(orvane::TrovikText::tr("no display to show the device window on: neither DISPLAY nor "
                                                   "WAYLAND_DISPLAY is set (start it in a desktop session, or "
                                                   "under xvfb-run)")));
    return kExitFailure;
  }
  orvane::ApplyEngineNotices(notices);
  // The browser engine's sandbox cannot run as root.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  orvane::InstallTranslations(app, QStringLiteral("trovik"));
  CloseOnTerminate(app);

  // Above normal where the system lets us; nothing otherwise.
  setpriority(PRIO_PROCESS, 0, -5);

  // The library stays loaded for the whole run: the page's controls live in it. It loads and
  // registers on a thread of its own while the browser engine starts; the page asks for its
  // control only from the event loop, after both.
  static orvane::ControlLibrary library;
  std::future<orvane::Startup> registration =
      std::async(std::launch::async, [] { return orvane::LoadAndRegister(library, QString::fromLatin1(kLibraryFile)); });

  const orvane::PageSearch search =
      orvane::FindDevicePage(QDir::currentPath(), QString::fromStdString(orvane::ProgramFolder()),
                             QStringLiteral(ORVANE_INSTALLED_DATA_FOLDER));
  if (search.page.isEmpty()) {
    const orvane::Startup failed = registration.get();
    return Refuse(failed.outcome == orvane::Startup::Outcome::kRefused ? failed.message
                                                                        : orvane::PageNotFoundMessage(search.tried));
  }
  // The page starts loading here, before the window is shown; it asks for its control from the
  // event loop, when the start-up below has ended.
  orvane::Startup startup;
  std::optional<orvane::CTrovikDlg> dlg;
  dlg.emplace(search.page, orvane::ControlServers(library, startup));
  startup = registration.get();
  if (startup.outcome == orvane::Startup::Outcome::kRefused) {
    // Gone before the message's own event loop runs: the page would build a device from whatever
    // an earlier start registered, behind a message saying there is none.
    dlg.reset();
    return Refuse(startup.message);
  }
  if (notices == orvane::EngineNotices::kShown) {
    std::fprintf(stderr, "trovik: %s\ntrovik: %s\n",
                 qPrintable(orvane::TrovikText::tr("control library %1").arg(QString::fromStdString(library.path()))),
                 qPrintable(orvane::TrovikText::tr("device page %1").arg(search.page)));
  }

  // Scripts reach the running device on the session bus; without one it runs all the same.
  QString noBus;
  if (!dlg->bus()->Register(&noBus) && notices == orvane::EngineNotices::kShown)
    std::fprintf(stderr, "trovik: %s\n", qPrintable(orvane::TrovikText::tr("not on the session bus: %1").arg(noBus)));

  // Shown without a modal loop of its own, so that the image box, the file dialogs and the
  // messages it opens all take input while it is on the screen.
  const orvane::WindowPlace place(&*dlg, dlg->scale());
  QObject::connect(&*dlg, &QDialog::finished, &app, [] { QCoreApplication::exit(0); });
  dlg->show();
  if (startup.outcome == orvane::Startup::Outcome::kUnregistered) Warn(startup.message, &*dlg);
  return app.exec();
}
