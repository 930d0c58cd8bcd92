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

std::optional<com::Guid> FindClassIdByProgId(std::string_view progId) {
  return FindClassIdByProgId(RegistryStore(DefaultRegistryPath()), progId);
}

std::optional<com::Guid> FindClassIdByProgId(const RegistryStore& store, std::string_view progId) {
  if (!IsValidKeyName(progId)) return std::nullopt;
  RegistryKey root = store.Read();
  const RegistryKey* key = root.Find(std::string(progId) + "\\CLSID");
  const std::string* text = key != nullptr ? key->Value(RegistryKey::kDefault) : nullptr;
  com::Guid clsid{};
  if (text == nullptr || !GuidFromString(*text, &clsid)) return std::nullopt;
  return clsid;
}

}  // namespace orvane::registration
