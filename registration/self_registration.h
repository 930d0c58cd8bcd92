// What the library's DllRegisterServer and DllUnregisterServer do, on a given store and with the
// library's path given, so that they can run on a private store.
#pragma once

#include <string>

#include "registration/com.h"
#include "registration/registry_store.h"

namespace orvane::registration {

// In order: the type library (SELFREG_E_TYPELIB on failure), the two classes (SELFREG_E_CLASS),
// then the two component categories and the control's membership of them, whose failures are
// not reported. Repeating it leaves the same keys.
HRESULT RegisterServer(RegistryStore& store, const std::string& libraryPath);

// The type library (SELFREG_E_TYPELIB), then the two classes (SELFREG_E_CLASS). The categories
// and the control's membership of them stay. Removing what is not registered succeeds.
HRESULT UnregisterServer(RegistryStore& store);

}  // namespace orvane::registration
