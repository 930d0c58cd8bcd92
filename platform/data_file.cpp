/*
 * Gathers messages about data files until full() holds, pairs each file's check with its built-in
 * text function, and words a report of the files in use. The kinds and the uses both follow the
 * order of the checks passed in.
 */
#include "platform/data_file.h"

#include <cassert>

namespace orvane {

void DataFileProblems::Add(const std::string& path, uint64_t line, const std::string& rule) {
  // Once full, further messages are dropped silently.
  if (full()) return;
  m_messages.push_back(line == 0 ? path + ": " + rule : path + ":" + std::to_string(line) + ": " + rule);
}

void DataFileProblems::AddReason(const std::string& reason) {
  if (!full()) m_messages.push_back(reason);
}

std::vector<DataFileKind> DataFileKinds(const std::vector<DataFileCheck>& checks,
                                        std::initializer_list<std::string (*)()> builtins) {
  // Pairing is by position alone, so both lists need the same length and order.
  assert(builtins.size() == checks.size());
  std::vector<DataFileKind> kinds;
  auto builtin = builtins.begin();
  for (const DataFileCheck& check : checks) kinds.push_back({check.name, check.check, *builtin++});
  return kinds;
}

std::vector<DataFileUse> BuiltinDataFileUses(const std::vector<DataFileCheck>& checks) {
  std::vector<DataFileUse> uses;
  // Empty path and refusal make DescribeDataFiles print "built-in" with no reason.
  for (const DataFileCheck& check : checks) uses.push_back({check.name, "", ""});
  return uses;
}

std::string DescribeDataFiles(const DataFolder& folder, const std::vector<DataFileUse>& files) {
  std::string text = "data folder: ";
  // A folder problem hides the path and its notes.
  if (!folder.problem.empty()) {
    text += folder.problem;
  } else if (folder.path.empty()) {
    text += "none (no home folder)";
  } else {
    text += folder.path;
    if (folder.named) text += std::string(" (") + kDataFolderVariable + ")";
    if (!folder.present) text += " (absent)";
  }
  text += "\n";
  for (const DataFileUse& file : files) {
    text += file.name + ": ";
    if (!file.path.empty()) {
      text += file.path;
      // A path together with a refusal means the content read earlier is still used.
      if (!file.refusal.empty()) text += " as read before (refused now: " + file.refusal + ")";
    } else {
      text += "built-in";
      if (!file.refusal.empty()) text += " (refused: " + file.refusal + ")";
    }
    text += "\n";
  }
  return text;
}

}  // namespace orvane
