/*
 * Builds folder paths as text from the environment; no folder is created here or checked to exist.
 * The overloads that take a UserFolderEnvironment depend on nothing else, and the one without
 * arguments first reads the process's variables.
 */
#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace orvane {
namespace {

constexpr const char* kAppFolder = "/orvane";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// The XDG variable when it names an absolute folder, else the fallback under home.
std::string Folder(const std::string& xdg, const std::string& home, const char* underHome) {
  // For data, "/srv/d" gives "/srv/d/orvane"; "d" with home "/home/u" gives
  // "/home/u/.local/share/orvane".
  if (IsAbsolute(xdg)) return xdg + kAppFolder;
  if (!IsAbsolute(home)) return "";
  return home + underHome + kAppFolder;
}

}  // namespace

UserFolderEnvironment ProcessUserFolderEnvironment() {
  UserFolderEnvironment env{Variable("XDG_DATA_HOME"), Variable("XDG_CONFIG_HOME"), Variable("HOME")};
  if (!IsAbsolute(env.home)) {
    // The account record is in storage a later getpwuid may overwrite, so its path is copied out
    // at once.
    const passwd* account = ::getpwuid(::getuid());
    env.home = account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
  }
  return env;
}

std::string UserDataFolder(const UserFolderEnvironment& env) {
  return Folder(env.xdgDataHome, env.home, "/.local/share");
}

std::string UserDataFolder() { return UserDataFolder(ProcessUserFolderEnvironment()); }

std::string UserConfigFolder(const UserFolderEnvironment& env) {
  return Folder(env.xdgConfigHome, env.home, "/.config");
}

}  // namespace orvane
