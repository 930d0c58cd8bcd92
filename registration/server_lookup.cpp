/*
 * Answers which library file serves a class by reading the store into a key tree and looking up
 * the class's InprocServer32 default value.
 */
#include "registration/server_lookup.h"

#include "registration/guid_text.h"

namespace orvane::registration {

std::optional<std::string> FindInprocServer(const com::Guid& clsid, std::string* message) {
  return FindInprocServer(RegistryStore(DefaultRegistryPath()), clsid, message);
}

std::optional<std::string> FindInprocServer(const RegistryStore& store, const com::Guid& clsid,
                                            std::string* message) {
  RegistryKey root = store.Read(message);
  const RegistryKey* server = root.Find("CLSID\\" + GuidToString(clsid) + "\\InprocServer32");
  const std::string* path = server != nullptr ? server->Value(RegistryKey::kDefault) : nullptr;
  // A missing key, a missing default value and an empty one all give nothing.
  if (path == nullptr || path->empty()) return std::nullopt;
  return *path;
}

}  // namespace orvane::registration
