// The per-user class registry: one text file (see registry_text.h) under the user's data
// directory, $XDG_DATA_HOME/orvane/registry.txt or ~/.local/share/orvane/registry.txt.
//
// A change is read first and written only when it changes something, so a current store in a
// read-only folder takes no lock and no write. Writes are made under an advisory lock on a sibling
// ".lock" file (two hosts starting at once must not lose each other's keys) and replace the store
// durably (platform/durable_file.h): a reader sees the old or the new store, never half of one,
// even after a power cut. A store file that cannot be parsed reads as empty, is kept beside as
// "<name>.damaged" at the next change, and is rebuilt from empty. Nothing here prints: what went
// wrong is handed to the caller.
#pragma once

#include <functional>
#include <string>

#include "platform/file_operations.h"
#include "registration/registry_key.h"
#include "results/hresult.h"

namespace orvane::registration {

// Where the store of this user lives, read from the environment at each call; empty when the
// user has no data folder.
std::string DefaultRegistryPath();

class RegistryStore {
 public:
  using Edit = std::function<bool(RegistryKey& root)>;

  // Every change of the store's files goes through files.
  explicit RegistryStore(std::string path, FileOperations& files = SystemFileOperations())
      : m_path(std::move(path)), m_files(files) {}

  const std::string& path() const { return m_path; }
  // The system's error number (errno) of the last Update that failed for one, else 0.
  int lastError() const { return m_lastError; }

  // The store's keys; an empty tree when the file is missing, unreadable or damaged. For the
  // last two *message names the file and says why; a missing file is no error.
  RegistryKey Read(std::string* message = nullptr) const;

  // Runs edit on the current keys and, when they changed, writes them back in one replacement
  // of the file: edit runs on the store as read, and once more under the lock, on the store as
  // it is then, when it changes something. S_OK when written or nothing changed; S_FALSE when
  // edit returns false (nothing is written); REGDB_E_READREGDB or REGDB_E_WRITEREGDB when the
  // store cannot be read, locked or written, with the file and the system's reason in *message.
  // A damaged store is rebuilt (S_OK) and *message tells of the damage. A store file without
  // write permission is not replaced, even where the folder would allow it. Temporary files of
  // writers that died are removed first, whether or not anything is written.
  HRESULT Update(const Edit& edit, std::string* message = nullptr);

 private:
  // The locked half of Update: the store is read again and written when edit changes it.
  HRESULT WriteChange(const Edit& edit, std::string* message);
  HRESULT Fail(HRESULT result, int error, std::string text, std::string* message);

  std::string m_path;
  FileOperations& m_files;
  int m_lastError = 0;
};

}  // namespace orvane::registration
