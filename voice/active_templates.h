// Which template table the device answers with: the user's own, made by
// enrolment, when there is a sound one; else the built-in table.
#pragma once

#include <string>

#include "voice/template_table.h"

namespace orvane {

enum class TemplateSource {
  kBuiltIn,
  kUser,
};

// Where the user's files live, from the environment (read by the caller, so
// tests can give their own). Empty strings stand for unset variables.
struct UserDataEnvironment {
  std::string xdgDataHome;     // XDG_DATA_HOME
  std::string home;            // HOME
  std::string templatesFile;   // ORVANE_VOICE_TEMPLATES
};

UserDataEnvironment ProcessUserDataEnvironment();

// The user's data folder (platform/user_folders.h) for this environment.
std::string UserDataFolder(const UserDataEnvironment& env);
// The table the device looks for: ORVANE_VOICE_TEMPLATES when set, else
// voice_templates.bin in the user data folder.
std::string UserTemplatePath(const UserDataEnvironment& env);
// Where the training dialog keeps its takes: voice/ in the user data folder.
std::string UserTakesFolder(const UserDataEnvironment& env);

struct ActiveTemplates {
  TemplateTable table;  // kCommandTemplateCount records
  TemplateSource source = TemplateSource::kBuiltIn;
  std::string path;     // the user's file when it answers
  // Why the user's file was not used (names the file); empty when it was, or
  // when there is none at the default place.
  std::string refusal;
};

ActiveTemplates BuiltInTemplates();

// Names the table for people (UTF-8): "built-in" or the user's file.
std::string TemplateTableName(const ActiveTemplates& templates);
// The user's table when present and sound, else the built-in one (with the
// refusal of a damaged table, or of a missing file ORVANE_VOICE_TEMPLATES names).
// The temporary files of writers of the table that died are removed first.
ActiveTemplates ChooseTemplates(const UserDataEnvironment& env);

}  // namespace orvane
