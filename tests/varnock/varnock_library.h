// libVarnock.so as a host meets it: loaded by path once and kept (its widgets' classes must
// outlive them), entry points looked up by name.
#pragma once

#include <dlfcn.h>

#include "registration/com.h"

namespace orvane::testing {

struct VarnockEntries {
  DllRegisterServerFn registerServer = nullptr;
  DllUnregisterServerFn unregisterServer = nullptr;
  DllGetClassObjectFn getClassObject = nullptr;
  DllCanUnloadNowFn canUnloadNow = nullptr;
};

inline const VarnockEntries& VarnockLibrary() {
  static VarnockEntries entries = [] {
    VarnockEntries e;
    void* handle = ::dlopen(VARNOCK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return e;
    e.registerServer = reinterpret_cast<DllRegisterServerFn>(::dlsym(handle, "DllRegisterServer"));
    e.unregisterServer = reinterpret_cast<DllUnregisterServerFn>(::dlsym(handle, "DllUnregisterServer"));
    e.getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
    e.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(::dlsym(handle, "DllCanUnloadNow"));
    return e;
  }();
  return entries;
}

}  // namespace orvane::testing
