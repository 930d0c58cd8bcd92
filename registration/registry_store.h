// The per-user class registry: one text file (see registry_text.h) under the user's data
// directory, $XDG_DATA_HOME/orvane/registry.txt or ~/.local/share/orvane/registry.txt.
//
// Changes are made under an advisory lock on a sibling ".lock" file (two hosts starting at once
// must not lose each other's keys) and written to a temporary file that then replaces the store,
// so a reader sees the old or the new store, never half of one. A store file that cannot be
// parsed reads as empty, is kept beside as "<name>.damaged" at the next change, and is rebuilt
// from empty. Nothing here prints: what went wrong is handed to the caller.
#pragma once

#include <functional>
#include <string>

#include "registration/registry_key.h"
#include "results/hresult.h"

namespace orvane::registration {

// Where the store of this user lives, read from the environment at each call; empty when the
// user has no data folder.
std::string DefaultRegistryPath();

class RegistryStore {
 public:
  using Edit = std::function<bool(RegistryKey& root)>;

  explicit RegistryStore(std::string path) : m_path(std::move(path)) {}

  const std::string& path() const { return m_path; }

  // The store's keys; an empty tree when the file is missing, unreadable or damaged. For the
  // last two *message names the file and says why; a missing file is no error.
  RegistryKey Read(std::string* message = nullptr) const;

  // Runs edit on the current keys and, when they changed, writes them back in one replacement
  // of the file. S_OK when written or nothing changed; S_FALSE when edit returns false (nothing
  // is written); REGDB_E_READREGDB or REGDB_E_WRITEREGDB when the store cannot be read, locked
  // or written, with the file and the system's reason in *message. A damaged store is rebuilt
  // (S_OK) and *message tells of the damage. A store file without write permission is not
  // replaced, even where the folder would allow it.
  HRESULT Update(const Edit& edit, std::string* message = nullptr);

 private:
  std::string m_path;
};

}  // namespace orvane::registration
