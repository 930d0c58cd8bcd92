// trovik: registers the control library and shows the device window.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>

#include "host/startup.h"
#include "host/trovik_dlg.h"

namespace {

constexpr const char* kLibraryFile = "libVarnock.so";

}  // namespace

int main(int argc, char** argv) {
  // The browser engine's sandbox cannot run as root.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);

  // Above normal where the system lets us; nothing otherwise.
  setpriority(PRIO_PROCESS, 0, -5);

  // The library stays loaded for the whole run: the page's controls live in it.
  static orvane::ControlLibrary library;
  const QString failure = orvane::LoadAndRegister(library, QString::fromLatin1(kLibraryFile));
  if (!failure.isEmpty()) {
    QMessageBox::warning(nullptr, QString(), failure, QMessageBox::Ok);
    return 0;
  }

  orvane::CTrovikDlg dlg;
  dlg.exec();
  return 0;
}
