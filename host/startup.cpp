#include "host/startup.h"

namespace orvane {

QString LoadAndRegister(ControlLibrary& library, const QString& fileName) {
  switch (library.LoadBesideProgram(fileName.toStdString())) {
    case ControlLibrary::Status::NotFound: return QStringLiteral("Failed to find DLL:") + fileName;
    case ControlLibrary::Status::NoRegistration: return QStringLiteral("Failed to load DLL:") + fileName;
    case ControlLibrary::Status::Loaded: break;
  }
  if (Failed(library.Register())) return QStringLiteral("Failed to register ") + fileName;
  return QString();
}

}  // namespace orvane
