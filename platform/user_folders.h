// Where this user's files live, by the XDG base directory rules: data under
// $XDG_DATA_HOME/orvane (~/.local/share/orvane), settings under $XDG_CONFIG_HOME/orvane
// (~/.config/orvane). A relative XDG value is ignored, as the rules say. Every part of the program
// that keeps a file of the user's asks here.
#pragma once

#include <string>

namespace orvane {

// The variables the rules read; empty strings stand for unset ones, so tests can give their own.
struct UserFolderEnvironment {
  std::string xdgDataHome;    // XDG_DATA_HOME
  std::string xdgConfigHome;  // XDG_CONFIG_HOME
  std::string home;           // HOME, or the account's home folder when HOME is unset or relative
};

UserFolderEnvironment ProcessUserFolderEnvironment();

// The program's data folder; empty when neither variable gives an absolute folder.
std::string UserDataFolder(const UserFolderEnvironment& env);
std::string UserDataFolder();
// The program's settings folder; empty as above.
std::string UserConfigFolder(const UserFolderEnvironment& env);

}  // namespace orvane
