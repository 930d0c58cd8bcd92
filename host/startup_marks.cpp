/*
 * Writes each start-up moment once, when the environment variable asks for it. MarkViewStartup
 * sets up the triggers for "shown" and "loaded"; they and other callers go through MarkStartup,
 * which drops repeats.
 */
#include "host/startup_marks.h"

#include <time.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWebEngineView>
#include <QWindow>
#include <cstdio>
#include <set>
#include <string>

namespace orvane {
namespace {

bool MarksWanted() {
  static const bool wanted = qEnvironmentVariableIsSet(kStartupMarksVariable);
  return wanted;
}

// Watches the whole application for the first exposed window, then leaves.
class FirstExposure : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      auto* window = qobject_cast<QWindow*>(watched);
      // An expose event is also sent when a window stops being exposed, so the state is checked.
      // deleteLater waits until this handler has returned; a further event before then is dropped
      // as a repeat.
      if (window && window->isExposed()) {
        MarkStartup("shown");
        deleteLater();
      }
    }
    return false;
  }
};

}  // namespace

void MarkStartup(const char* what) {
  if (!MarksWanted()) return;
  static std::set<std::string> marked;
  if (!marked.insert(what).second) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Seconds and nanoseconds become milliseconds: 12 s and 345678900 ns print as 12345.679.
  std::fprintf(stderr, "startup: %s %.3f\n", what, now.tv_sec * 1e3 + now.tv_nsec / 1e6);
}

void MarkViewStartup(QWebEngineView* view) {
  if (!MarksWanted()) return;
  QCoreApplication::instance()->installEventFilter(new FirstExposure(QCoreApplication::instance()));
  QObject::connect(view, &QWebEngineView::loadFinished, [] { MarkStartup("loaded"); });
}

}  // namespace orvane
