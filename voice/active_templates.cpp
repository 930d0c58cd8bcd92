/*
 * Works out where the user's voice templates lie and chooses between them and the built-in table.
 * ChooseTemplates starts from the built-in table and replaces it only after the user's file has
 * loaded, so each early return still gives a usable result.
 */
#include "voice/active_templates.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/durable_file.h"
#include "platform/user_folders.h"

namespace orvane {

namespace {

constexpr const char* kTemplateFileName = "voice_templates.bin";
constexpr const char* kTakesFolderName = "voice";

// An unset variable and one set to nothing both come back as an empty string, since a std::string
// cannot be made from a null pointer.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

UserDataEnvironment ProcessUserDataEnvironment() {
  const UserFolderEnvironment folders = ProcessUserFolderEnvironment();
  return {folders.xdgDataHome, folders.home, Variable("ORVANE_VOICE_TEMPLATES")};
}

std::string UserDataFolder(const UserDataEnvironment& env) {
  return orvane::UserDataFolder(UserFolderEnvironment{env.xdgDataHome, "", env.home});
}

std::string UserTemplatePath(const UserDataEnvironment& env) {
  // A file named by the environment is taken as it stands, so it works even when no data folder
  // can be found. With neither, the path is empty and ChooseTemplates keeps the built-in table.
  if (!env.templatesFile.empty()) return env.templatesFile;
  const std::string folder = UserDataFolder(env);
  return folder.empty() ? "" : folder + "/" + kTemplateFileName;
}

std::string UserTakesFolder(const UserDataEnvironment& env) {
  const std::string folder = UserDataFolder(env);
  return folder.empty() ? "" : folder + "/" + kTakesFolderName;
}

ActiveTemplates BuiltInTemplates() {
  ActiveTemplates active;
  active.table = BuiltInTemplateTable();
  return active;
}

std::string TemplateTableName(const ActiveTemplates& templates) {
  return templates.source == TemplateSource::kUser ? "your own voice templates (" + templates.path + ")"
                                                   : "the built-in voice templates";
}

ActiveTemplates ChooseTemplates(const UserDataEnvironment& env) {
  ActiveTemplates active = BuiltInTemplates();
  const std::string path = UserTemplatePath(env);
  if (path.empty()) return active;
  // The device starts here: what a killed enrolment left beside the table goes.
  RemoveStaleTemporaries(path);
  std::error_code ec;
  // With an error code given, exists does not throw; a path that cannot be examined counts as
  // absent.
  if (!std::filesystem::exists(path, ec)) {
    // Only a file asked for by name is missed; the default place is usually empty.
    if (!env.templatesFile.empty()) active.refusal = path + ": no such file (named by ORVANE_VOICE_TEMPLATES)";
    return active;
  }
  TemplateTable table;
  // Loading into a separate table keeps the built-in one whole on failure, while the reason goes
  // straight into the result.
  if (!LoadTemplateTable(path, table, active.refusal)) return active;
  active.table = std::move(table);
  active.source = TemplateSource::kUser;
  active.path = path;
  return active;
}

}  // namespace orvane
