/*
 * Settles where the data folder is, then tells which files it holds. The result travels as a
 * DataFolder value: a named folder that cannot be used carries a problem, a missing default one is
 * merely not present. DataFileIn relies on that earlier finding and looks only for the entry.
 */
#include "platform/data_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orvane {
namespace {

constexpr const char* kDefaultFolderName = "/data";

}  // namespace

DataFolder FindDataFolder(const std::string& named, const UserFolderEnvironment& env) {
  DataFolder folder;
  folder.named = !named.empty();
  if (folder.named) {
    folder.path = named;
  } else {
    const std::string user = UserDataFolder(env);
    if (user.empty()) return folder;
    // The constant brings its own slash: a user folder of /u gives /u/data.
    folder.path = user + kDefaultFolderName;
  }
  struct stat status {};
  if (::stat(folder.path.c_str(), &status) != 0) {
    if (folder.named)
      folder.problem = folder.path + ": " + std::strerror(errno) + " (named by " + kDataFolderVariable + ")";
    return folder;
  }
  folder.present = S_ISDIR(status.st_mode);
  if (!folder.present && folder.named)
    folder.problem = folder.path + ": " + std::strerror(ENOTDIR) + " (named by " + kDataFolderVariable + ")";
  return folder;
}

DataFolder FindDataFolder() {
  const char* named = std::getenv(kDataFolderVariable);
  // A variable set to nothing counts as unset, so the default place is used.
  return FindDataFolder(named ? named : "", ProcessUserFolderEnvironment());
}

std::string DataFileIn(const DataFolder& folder, const char* name) {
  if (!folder.present) return "";
  std::string path = folder.path + "/" + name;
  // lstat: a link that leads nowhere is a file present, refused when read, not a silent absence.
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? path : "";
}

}  // namespace orvane
