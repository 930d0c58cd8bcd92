// The device's data files as the folders that hold them see them: what is wrong with one (each
// problem naming the file, the line and the rule), which file answers for each kind, and the kinds
// a subsystem has (its file name, its check and its built-in contents), so that checking,
// exporting and telling which files are in use work alike for every kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/data_folder.h"

namespace orvane {

// The problems found in one file, each "PATH:LINE: RULE" (or "PATH: RULE" for the file as a
// whole), up to a limit: the device wants the first, a check of a folder the first few.
class DataFileProblems {
 public:
  explicit DataFileProblems(size_t limit = 1) : m_limit(limit) {}

  // `line` 0 is the file as a whole.
  void Add(const std::string& path, uint64_t line, const std::string& rule);
  // A reason that already names the file ("PATH: REASON", as the file readers give it).
  void AddReason(const std::string& reason);
  // No more are wanted: a reader may stop.
  bool full() const { return m_messages.size() >= m_limit; }
  bool empty() const { return m_messages.empty(); }
  const std::vector<std::string>& messages() const { return m_messages; }

 private:
  size_t m_limit;
  std::vector<std::string> m_messages;
};

// One kind of data file: its name in the data folder and the check the build and the device run
// on it (true when the file is sound).
struct DataFileCheck {
  const char* name;
  bool (*check)(const std::string& path, DataFileProblems& problems);
};

// The same with the built-in file's bytes, as `orvane data export` writes them.
struct DataFileKind {
  const char* name;
  bool (*check)(const std::string& path, DataFileProblems& problems);
  std::string (*builtin)();
};

// A subsystem's kinds: its checks, in their order, each with its built-in contents (one for each).
std::vector<DataFileKind> DataFileKinds(const std::vector<DataFileCheck>& checks,
                                        std::initializer_list<std::string (*)()> builtins);

// Which file answers for one kind.
struct DataFileUse {
  std::string name;
  std::string path;     // the data folder's file in use; empty when the built-in one answers
  // Why the folder's file was refused (its first problem); empty when none was. With a path, the
  // file was refused when read again and what was read of it before answers.
  std::string refusal;
};

// One for each check, in its order, each with the built-in file answering.
std::vector<DataFileUse> BuiltinDataFileUses(const std::vector<DataFileCheck>& checks);

// For people, a line each: the folder, then "NAME: PATH", "NAME: built-in",
// "NAME: built-in (refused: PROBLEM)" or "NAME: PATH as read before (refused now: PROBLEM)". UTF-8.
std::string DescribeDataFiles(const DataFolder& folder, const std::vector<DataFileUse>& files);

}  // namespace orvane
