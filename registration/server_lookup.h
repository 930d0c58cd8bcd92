// What a host asks the class registry: which library serves a class, and which class a ProgID
// names. The host loads the library found and asks it for the class through DllGetClassObject.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "registration/com.h"
#include "registration/registry_store.h"

namespace orvane::registration {

// The default value of CLSID\{clsid}\InprocServer32 in the user's store; nothing when the class
// is not registered (or the value is empty).
std::optional<std::string> FindInprocServer(const com::Guid& clsid);
std::optional<std::string> FindInprocServer(const RegistryStore& store, const com::Guid& clsid);

// The class of a ProgID ("DIRUDE.OrvaneCtrl.1"), from <ProgID>\CLSID.
std::optional<com::Guid> FindClassIdByProgId(std::string_view progId);
std::optional<com::Guid> FindClassIdByProgId(const RegistryStore& store, std::string_view progId);

}  // namespace orvane::registration
