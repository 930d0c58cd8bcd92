#include "facedetect/text_drawing.h"

#include <QGuiApplication>

namespace orvane {

bool CanDrawText() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

void EnsureTextDrawing() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 3;
  static char name[] = "orvane";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  // Kept until the process ends: no caller has to own it, and one destroyed among the static
  // objects at exit could outlive Qt's own global objects that it still uses.
  new QGuiApplication(argc, argv);
}

}  // namespace orvane
