#include "registration/server_lookup.h"

#include "registration/guid_text.h"

namespace orvane::registration {

std::optional<std::string> FindInprocServer(const com::Guid& clsid) {
  return FindInprocServer(RegistryStore(DefaultRegistryPath()), clsid);
}

std::optional<std::string> FindInprocServer(const RegistryStore& store, const com::Guid& clsid) {
  RegistryKey root = store.Read();
  const RegistryKey* server = root.Find("CLSID\\" + GuidToString(clsid) + "\\InprocServer32");
  const std::string* path = server != nullptr ? server->Value(RegistryKey::kDefault) : nullptr;
  if (path == nullptr || path->empty()) return std::nullopt;
  return *path;
}

}  // namespace orvane::registration
