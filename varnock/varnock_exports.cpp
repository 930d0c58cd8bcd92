// The four entry points of libVarnock.so, the only symbols it exports (varnock.map).
#include <cerrno>

#include "registration/class_factory.h"
#include "registration/identity.h"
#include "registration/library_path.h"
#include "registration/module_state.h"
#include "registration/registry_store.h"
#include "registration/self_registration.h"
#include "varnock/control_object.h"
#include "varnock/prop_page_object.h"

namespace orvane::varnock {
namespace {

using registration::ClassFactory;

// Made when the library is loaded, gone when it is unloaded.
ClassFactory controlFactory(registration::CLSID_OrvaneCtrl, &CreateOrvaneControl);
ClassFactory propPageFactory(registration::CLSID_OrvanePropPage, &CreateOrvanePropPage);
ClassFactory* const kFactories[] = {&controlFactory, &propPageFactory};

}  // namespace
}  // namespace orvane::varnock

#define ORVANE_EXPORT extern "C" __attribute__((visibility("default")))

using namespace orvane;

namespace {

// The entry points return only a code and the library prints nothing; what the system said when
// the class registry could not be read or written is left in errno for the host to tell (0 when
// the failure was not the system's), as a C library function does.
HRESULT WithSystemReason(HRESULT result, const registration::RegistryStore& store) {
  errno = Failed(result) ? store.lastError() : 0;
  return result;
}

}  // namespace

ORVANE_EXPORT HRESULT DllRegisterServer() {
  registration::RegistryStore store(registration::DefaultRegistryPath());
  return WithSystemReason(
      registration::RegisterServer(store,
                                   registration::LibraryPathOf(reinterpret_cast<const void*>(&DllRegisterServer))),
      store);
}

ORVANE_EXPORT HRESULT DllUnregisterServer() {
  registration::RegistryStore store(registration::DefaultRegistryPath());
  return WithSystemReason(registration::UnregisterServer(store), store);
}

ORVANE_EXPORT HRESULT DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (clsid == nullptr || iid == nullptr) return E_INVALIDARG;
  return registration::GetClassObject(varnock::kFactories, *clsid, *iid, object);
}

ORVANE_EXPORT HRESULT DllCanUnloadNow() { return registration::CanUnloadNow() ? S_OK : S_FALSE; }
