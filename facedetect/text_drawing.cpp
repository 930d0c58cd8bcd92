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
  // Never deleted: Qt's own global objects made while it runs are torn down at exit, and the
  // application must not outlive them.
  new QGuiApplication(argc, argv);
}

}  // namespace orvane
