// The per-user class registry: one text file (see registry_text.h) under the user's data
// directory, $XDG_DATA_HOME/orvane/registry.txt or ~/.local/share/orvane/registry.txt.
//
// Changes are made under an advisory lock on a sibling ".lock" file (two hosts starting at once
// must not lose each other's keys) and written to a temporary file that then replaces the store,
// so a reader sees the old or the new store, never half of one. A store file that cannot be
// parsed is reported on stderr, kept beside as "<name>.damaged" at the next change, and rebuilt
// from empty.
#pragma once

#include <functional>
#include <string>

#include "registration/registry_key.h"

namespace orvane::registration {

// Where the store of this user lives, read from the environment at each call.
std::string DefaultRegistryPath();

class RegistryStore {
 public:
  explicit RegistryStore(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }

  // The store's keys; an empty tree when the file is missing or damaged.
  RegistryKey Read() const;

  // Runs edit on the current keys and writes them back when they changed. False when edit
  // returns false (nothing is written) or the store cannot be locked or written.
  bool Update(const std::function<bool(RegistryKey& root)>& edit);

 private:
  std::string path_;
};

}  // namespace orvane::registration
