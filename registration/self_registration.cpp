#include "registration/self_registration.h"

#include <iostream>

#include "registration/class_registration.h"
#include "registration/identity.h"
#include "registration/type_library.h"

namespace orvane::registration {
namespace {

bool LoadKernelLib(TypeLibrary* library) {
  std::string error;
  if (ParseTypeLibrary(KernelLibResource(), library, &error)) return true;
  std::cerr << "orvane: the carried type library cannot be read (" << error << ")\n";
  return false;
}

// A category and the control's membership of it; a failure here is not the caller's concern.
void RegisterCategory(RegistryStore& store, const com::Guid& catid, std::string_view description) {
  if (store.Update([&](RegistryKey& root) {
        WriteCategory(root, catid, description);
        return true;
      }))
    store.Update([&](RegistryKey& root) {
      WriteImplementedCategory(root, CLSID_OrvaneCtrl, catid);
      return true;
    });
}

}  // namespace

HRESULT RegisterServer(RegistryStore& store, const std::string& libraryPath) {
  TypeLibrary library;
  if (libraryPath.empty() || !LoadKernelLib(&library)) return SELFREG_E_TYPELIB;
  if (!store.Update([&](RegistryKey& root) {
        WriteTypeLibRegistration(root, library, libraryPath);
        return true;
      }))
    return SELFREG_E_TYPELIB;
  if (!store.Update([&](RegistryKey& root) {
        WriteControlClass(root, libraryPath);
        WritePropPageClass(root, libraryPath);
        return true;
      }))
    return SELFREG_E_CLASS;
  RegisterCategory(store, CATID_SafeForScripting, "Controls that are safely scriptable");
  RegisterCategory(store, CATID_SafeForInitializing, "Controls safely initializable from persistent data");
  return S_OK;
}

HRESULT UnregisterServer(RegistryStore& store) {
  TypeLibrary library;
  if (!LoadKernelLib(&library)) return SELFREG_E_TYPELIB;
  if (!store.Update([&](RegistryKey& root) {
        RemoveTypeLibRegistration(root, library);
        return true;
      }))
    return SELFREG_E_TYPELIB;
  if (!store.Update([&](RegistryKey& root) {
        RemoveClass(root, CLSID_OrvaneCtrl, kControlProgId);
        RemoveClass(root, CLSID_OrvanePropPage, {});
        return true;
      }))
    return SELFREG_E_CLASS;
  return S_OK;
}

}  // namespace orvane::registration
