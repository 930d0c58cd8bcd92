// What the library's DllRegisterServer and DllUnregisterServer do, on a given store and with the
// library's path given, so that they can run on a private store.
//
// Each is one change of the store: every key is read, changed in memory and written back in one
// replacement of the file, so a process killed half way leaves the old registration or the new
// one, never a part of it. What went wrong goes to *message (the file and the system's reason);
// nothing is printed.
#pragma once

#include <string>

#include "registration/com.h"
#include "registration/registry_store.h"

namespace orvane::registration {

// The type library, the two classes, the two component categories and the control's membership
// of them. SELFREG_E_TYPELIB when the library's path is unknown, the carried type library cannot
// be read or the store takes no change (the type library is the first thing registered).
// Repeating it leaves the same keys.
HRESULT RegisterServer(RegistryStore& store, const std::string& libraryPath, std::string* message = nullptr);

// Removes the type library and the two classes; the categories and the control's membership of
// them stay. SELFREG_E_TYPELIB as for RegisterServer. Removing what is not registered succeeds.
HRESULT UnregisterServer(RegistryStore& store, std::string* message = nullptr);

}  // namespace orvane::registration
