// Which template table `orvane recognize` and `orvane evaluate voice` answer with: the one the
// device would use (the user's own table when it is sound, else the built-in one, by the voice
// core's ChooseTemplates), a table named with --templates, or the built-in one with --builtin.
#pragma once

#include <string>

#include "cli/commands.h"
#include "voice/active_templates.h"

namespace orvane::cli {

enum class TableChoice {
  kAsTheDevice,
  kNamed,    // --templates TABLE
  kBuiltIn,  // --builtin
};

struct TableOption {
  TableChoice choice = TableChoice::kAsTheDevice;
  std::string named;
};

// Reads argv[i] (and its value) when it is --templates TABLE or --builtin, moving i past them.
OptionTaken TakeTableOption(int argc, char** argv, int& i, TableOption& option);

// The table the option asks for. A named table is used or refused (false, `error` names it), never
// silently replaced; the device's choice falls back to the built-in table as the device does, with
// the reason in `templates.refusal`.
bool ChooseTable(const TableOption& option, ActiveTemplates& templates, std::string& error);

// What the JSON calls the table: the user's file, or "built-in".
std::string TableLabel(const ActiveTemplates& templates);

// The notice for a refused user table, as the voice pane words it (empty when nothing was refused).
std::string RefusalNotice(const ActiveTemplates& templates);

}  // namespace orvane::cli
