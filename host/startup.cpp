/*
 * Loads the control library, registers it, and turns the result into an outcome with a message for
 * the user. That outcome later steers ControlServers, which takes classes from the loaded library
 * if registration could not be saved and from the class registry otherwise.
 */
#include "host/startup.h"

#include <cerrno>
#include <cstring>

#include "host/trovik_text.h"
#include "registration/registry_store.h"
#include "registration/server_lookup.h"

namespace orvane {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// What registration could not save, from the system's reason the library left in errno.
QString UnsavedRegistration(const QString& fileName, int error, const ControlLibrary& library) {
  return TrovikText::tr("Failed to register %1: the class registry %2 cannot be saved: %3. The device runs from %4 all "
                    "the same.")
      .arg(fileName, Text(registration::DefaultRegistryPath()), Text(std::strerror(error)), Text(library.path()));
}

}  // namespace

Startup LoadAndRegister(ControlLibrary& library, const QString& fileName) {
  switch (library.LoadBesideProgram(fileName.toStdString())) {
    case ControlLibrary::Status::NotFound:
      return {Startup::Outcome::kRefused, TrovikText::tr("Failed to find DLL:%1 (%2)").arg(fileName, Text(library.error()))};
    case ControlLibrary::Status::NoRegistration:
      return {Startup::Outcome::kRefused,
              TrovikText::tr("Failed to load DLL:%1 (%2 has no DllRegisterServer)").arg(fileName, Text(library.path()))};
    case ControlLibrary::Status::Loaded: break;
  }
  // Register reports a system reason through errno, so an older value must not be mistaken for
  // one. It is copied right after the call, before the message code can change it.
  errno = 0;
  const HRESULT registered = library.Register();
  const int reason = errno;
  // Success is tested first, because errno may be set even by a call that succeeded.
  if (!Failed(registered)) return {Startup::Outcome::kRegistered, QString()};
  // The store could not be read or written: the library is here, so the device can start.
  if (reason != 0) return {Startup::Outcome::kUnregistered, UnsavedRegistration(fileName, reason, library)};
  // The code is padded to eight hex digits: 5 is shown as 0x00000005.
  return {Startup::Outcome::kRefused,
          TrovikText::tr("Failed to register %1 (error 0x%2)").arg(fileName).arg(static_cast<uint32_t>(registered), 8, 16, QLatin1Char('0'))};
}

PageBridge::ServerLookup ControlServers(const ControlLibrary& library, const Startup& startup) {
  // Both objects are captured by reference, so the outcome is read at each request. An empty
  // result makes PageBridge::Create fail.
  return [&library, &startup](const com::Guid& clsid) {
    if (startup.outcome == Startup::Outcome::kUnregistered) return library.path();
    return registration::FindInprocServer(clsid).value_or(std::string());
  };
}

}  // namespace orvane
