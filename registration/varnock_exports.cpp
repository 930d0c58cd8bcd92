// The four entry points of libVarnock.so, the only symbols it exports (varnock.map).
#include "registration/class_factory.h"
#include "registration/identity.h"
#include "registration/library_path.h"
#include "registration/module_state.h"
#include "registration/prop_page_object.h"
#include "registration/registry_store.h"
#include "registration/self_registration.h"

#if ORVANE_HAVE_CONTROL
#include "control/control_object.h"
#endif

namespace orvane::registration {
namespace {

#if ORVANE_HAVE_CONTROL
constexpr ObjectCreator kCreateControl = &control::CreateOrvaneControl;
#else
constexpr ObjectCreator kCreateControl = nullptr;  // this build carries no control
#endif

// Made when the library is loaded, gone when it is unloaded.
ClassFactory controlFactory(CLSID_OrvaneCtrl, kControlProgId, kCreateControl);
ClassFactory propPageFactory(CLSID_OrvanePropPage, kPropPageProgId, &CreateOrvanePropPage);
// The list GetClassObject is given; a new class needs its factory added here.
ClassFactory* const factories[] = {&controlFactory, &propPageFactory};

}  // namespace
}  // namespace orvane::registration

// The C linkage keeps the names unmangled so that a host can find them with dlsym, and default
// visibility keeps them exported when the build hides symbols.
#define ORVANE_EXPORT extern "C" __attribute__((visibility("default")))

using namespace orvane;

// Takes its own address to learn which file it was loaded from, so the path registered is that of
// this library and not of the host program.
ORVANE_EXPORT com::HRESULT DllRegisterServer() {
  registration::RegistryStore store(registration::DefaultRegistryPath());
  return registration::RegisterServer(store,
                                      registration::LibraryPathOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}

ORVANE_EXPORT com::HRESULT DllUnregisterServer() {
  registration::RegistryStore store(registration::DefaultRegistryPath());
  return registration::UnregisterServer(store);
}

ORVANE_EXPORT com::HRESULT DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, void** object) {
  // Checked first because the next line writes through it. Clearing *object before the other
  // checks means a missing id leaves the caller null and not a stale pointer.
  if (object == nullptr) return com::E_POINTER;
  *object = nullptr;
  if (clsid == nullptr || iid == nullptr) return com::E_INVALIDARG;
  return registration::GetClassObject(registration::factories, *clsid, *iid, object);
}

ORVANE_EXPORT com::HRESULT DllCanUnloadNow() { return registration::CanUnloadNow() ? com::S_OK : com::S_FALSE; }
