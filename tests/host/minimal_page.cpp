// The reference of the start-up benchmark: the least a program can do to show a
// page in the same browser engine as trovik, with the same start-up marks.
//   startup_minimal_page PAGE
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

#include "host/startup_marks.h"

int main(int argc, char** argv) {
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  // trovik's priority, so that on a busy machine the two compete alike.
  setpriority(PRIO_PROCESS, 0, -5);
  QWebEngineView view;
  orvane::MarkViewStartup(&view);
  view.resize(486, 419);
  view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
  view.show();
  return app.exec();
}
