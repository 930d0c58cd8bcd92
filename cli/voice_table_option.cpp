/*
 * Reads the table choice from the command line and turns it into templates, with the texts that
 * describe them. A caller offers its arguments to TakeTableOption one by one, then passes the
 * finished option to ChooseTable; TableLabel and RefusalNotice work from the result.
 */
#include "cli/voice_table_option.h"

#include <cstring>

#include "cli/translated.h"

namespace orvane::cli {

OptionTaken TakeTableOption(int argc, char** argv, int& i, TableOption& option) {
  const bool templates = std::strcmp(argv[i], "--templates") == 0;
  const bool builtIn = std::strcmp(argv[i], "--builtin") == 0;
  if (!templates && !builtIn) return OptionTaken::kNotThisOption;
  // The first table option has already changed the choice, so a second is misuse, even the same
  // one repeated.
  if (option.choice != TableChoice::kAsTheDevice) return OptionTaken::kMisused;
  if (builtIn) {
    option.choice = TableChoice::kBuiltIn;
    return OptionTaken::kTaken;
  }
  if (i + 1 >= argc) return OptionTaken::kMisused;
  option.choice = TableChoice::kNamed;
  // Leaves i on the value, so the caller's own loop step reaches the next argument.
  option.named = argv[++i];
  return OptionTaken::kTaken;
}

bool ChooseTable(const TableOption& option, ActiveTemplates& templates, std::string& error) {
  switch (option.choice) {
    case TableChoice::kAsTheDevice:
      templates = ChooseTemplates(ProcessUserDataEnvironment());
      return true;
    case TableChoice::kBuiltIn:
      templates = BuiltInTemplates();
      return true;
    case TableChoice::kNamed: break;
  }
  // Members not set below keep their built-in values; source and path change only once the table
  // has loaded.
  templates = BuiltInTemplates();
  if (!LoadTemplateTable(option.named, templates.table, error)) return false;
  templates.source = TemplateSource::kUser;
  templates.path = option.named;
  return true;
}

std::string TableLabel(const ActiveTemplates& templates) {
  return templates.source == TemplateSource::kUser ? templates.path : "built-in";
}

std::string RefusalNotice(const ActiveTemplates& templates) {
  return templates.refusal.empty()
             ? ""
             : WithValues(Tr("orvane", "%1; the built-in voice templates are used instead"), {templates.refusal});
}

}  // namespace orvane::cli
