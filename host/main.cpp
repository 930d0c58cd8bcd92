// trovik: registers the control library and shows the device window.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <cstdio>
#include <future>

#include "host/control_library.h"
#include "host/device_bus.h"
#include "host/engine_notices.h"
#include "host/page_location.h"
#include "host/startup.h"
#include "host/trovik_dlg.h"
#include "host/window_place.h"
#include "platform/module_loader.h"

namespace {

constexpr const char* kLibraryFile = "libVarnock.so";
constexpr int kExitFailure = 1;

// Tells the user why the program cannot go on, on the terminal and on the screen.
int Refuse(const QString& message) {
  std::fprintf(stderr, "trovik: %s\n", qPrintable(message));
  QMessageBox::warning(nullptr, QString(), message, QMessageBox::Ok);
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  const orvane::EngineNotices notices = orvane::TakeEngineNotices(argc, argv);
  orvane::ApplyEngineNotices(notices);
  // The browser engine's sandbox cannot run as root.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);

  // Above normal where the system lets us; nothing otherwise.
  setpriority(PRIO_PROCESS, 0, -5);

  // The library stays loaded for the whole run: the page's controls live in it. It loads and
  // registers on a thread of its own while the browser engine starts; the page asks for its
  // control only from the event loop, after both.
  static orvane::ControlLibrary library;
  std::future<QString> registration =
      std::async(std::launch::async, [] { return orvane::LoadAndRegister(library, QString::fromLatin1(kLibraryFile)); });

  const orvane::PageSearch search =
      orvane::FindDevicePage(QDir::currentPath(), QString::fromStdString(orvane::ProgramFolder()),
                             QStringLiteral(ORVANE_INSTALLED_DATA_FOLDER));
  if (search.page.isEmpty()) {
    const QString failure = registration.get();
    return Refuse(failure.isEmpty() ? orvane::PageNotFoundMessage(search.tried) : failure);
  }
  // The page starts loading here, before the window is shown.
  orvane::CTrovikDlg dlg(search.page);
  const QString failure = registration.get();
  if (!failure.isEmpty()) return Refuse(failure);
  if (notices == orvane::EngineNotices::kShown) {
    std::fprintf(stderr, "trovik: control library %s\ntrovik: device page %s\n", library.path().c_str(),
                 qPrintable(search.page));
  }

  // Scripts reach the running device on the session bus; without one it runs all the same.
  QString noBus;
  if (!dlg.bus()->Register(&noBus) && notices == orvane::EngineNotices::kShown)
    std::fprintf(stderr, "trovik: not on the session bus: %s\n", qPrintable(noBus));

  // Shown without a modal loop of its own, so that the image box, the file dialogs and the
  // messages it opens all take input while it is on the screen.
  const orvane::WindowPlace place(&dlg);
  QObject::connect(&dlg, &QDialog::finished, &app, [] { QCoreApplication::exit(0); });
  dlg.show();
  return app.exec();
}
