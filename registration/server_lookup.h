// What a host asks the class registry: which library serves a class. The host loads the library
// found and asks it for the class through DllGetClassObject.
#pragma once

#include <optional>
#include <string>

#include "registration/com.h"
#include "registration/registry_store.h"

namespace orvane::registration {

// The default value of CLSID\{clsid}\InprocServer32 in the user's store; nothing when the class
// is not registered (or the value is empty). When the store cannot be read or is damaged,
// *message names the file and says why, for the host to tell the user.
std::optional<std::string> FindInprocServer(const com::Guid& clsid, std::string* message = nullptr);
std::optional<std::string> FindInprocServer(const RegistryStore& store, const com::Guid& clsid,
                                            std::string* message = nullptr);

}  // namespace orvane::registration
