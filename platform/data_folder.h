// The data folder: files that stand in for the device's built-in tables and models, each under the
// name its built-in file has in the source tree (syllables.txt, face_template_201.bmp, ...). A file
// present there replaces the built-in one; an absent one keeps it. ORVANE_DATA names the folder;
// else it is data/ in the user's data folder (user_folders.h). The device and `orvane` both find
// it here.
#pragma once

#include <string>

#include "platform/user_folders.h"

namespace orvane {

// The variable that names another data folder (`orvane --data DIR` sets it for its run).
inline constexpr char kDataFolderVariable[] = "ORVANE_DATA";

struct DataFolder {
  std::string path;     // where the files are looked for; empty when there is nowhere to look
  bool named = false;   // by ORVANE_DATA, not the default place
  bool present = false; // path is a folder (a link to one counts)
  // Why a folder ORVANE_DATA names cannot be read ("PATH: REASON (named by ORVANE_DATA)"); empty
  // otherwise: the default place is usually absent, and that is no fault.
  std::string problem;
};

// `named` is ORVANE_DATA's value (empty when unset), `env` the XDG variables; one stat of the folder.
DataFolder FindDataFolder(const std::string& named, const UserFolderEnvironment& env);
// The same for this process's environment.
DataFolder FindDataFolder();

// `folder`/`name` when the folder holds an entry of that name (one stat), else empty.
std::string DataFileIn(const DataFolder& folder, const char* name);

}  // namespace orvane
