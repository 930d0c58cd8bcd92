/*
 * Registers and unregisters the control library as a single edit of the registry store. Both
 * directions first parse the type library text carried in the binary, then hand the store's Update
 * a callback that edits the key tree in memory. Parsing comes before the store is touched, so
 * unreadable type library text leaves the registry as it was. A failure at either stage reaches
 * the caller as SELFREG_E_TYPELIB, with the reason in *message.
 */
#include "registration/self_registration.h"

#include <string_view>

#include "registration/class_registration.h"
#include "registration/identity.h"
#include "registration/type_library.h"

namespace orvane::registration {
namespace {

struct Category {
  com::Guid catid;
  std::string_view description;
};

// Each row is used twice in RegisterServer: once to write the category itself and once to mark the
// control as a member of it.
constexpr Category kControlCategories[] = {
    {CATID_SafeForScripting, "Controls that are safely scriptable"},
    {CATID_SafeForInitializing, "Controls safely initializable from persistent data"},
};

bool LoadKernelLib(TypeLibrary* library, std::string* message) {
  std::string error;
  if (ParseTypeLibrary(KernelLibResource(), library, &error)) return true;
  if (message != nullptr) *message = "the carried type library cannot be read (" + error + ")";
  return false;
}

// The type library is the first part of either change: a store that takes no change fails there.
HRESULT AsRegistrationResult(HRESULT updated) { return Failed(updated) ? SELFREG_E_TYPELIB : S_OK; }

}  // namespace

HRESULT RegisterServer(RegistryStore& store, const std::string& libraryPath, std::string* message) {
  if (libraryPath.empty()) {
    if (message != nullptr) *message = "the path of the library to register is unknown";
    return SELFREG_E_TYPELIB;
  }
  TypeLibrary library;
  if (!LoadKernelLib(&library, message)) return SELFREG_E_TYPELIB;
  return AsRegistrationResult(store.Update(
      [&](RegistryKey& root) {
        WriteTypeLibRegistration(root, library, libraryPath);
        WriteControlClass(root, libraryPath);
        WritePropPageClass(root, libraryPath);
        for (const Category& category : kControlCategories) {
          WriteCategory(root, category.catid, category.description);
          WriteImplementedCategory(root, CLSID_OrvaneCtrl, category.catid);
        }
        return true;
      },
      message));
}

HRESULT UnregisterServer(RegistryStore& store, std::string* message) {
  TypeLibrary library;
  // Removal needs the parsed library too, since its libid, version and interface ids decide which
  // keys go.
  if (!LoadKernelLib(&library, message)) return SELFREG_E_TYPELIB;
  return AsRegistrationResult(store.Update(
      [&](RegistryKey& root) {
        RemoveTypeLibRegistration(root, library);
        RemoveClass(root, CLSID_OrvaneCtrl, kControlProgId);
        RemoveClass(root, CLSID_OrvanePropPage, {});
        return true;
      },
      message));
}

}  // namespace orvane::registration
