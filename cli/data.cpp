// orvane data [export DIR | check DIR]: the device's data files.
//   orvane data             which file of each kind is in use: the built-in one, or which path
//                           (and why a file of the data folder was refused)
//   orvane data export DIR  writes the built-in files to DIR (created when needed), a starting
//                           point to edit; a file already there is kept, never overwritten
//   orvane data check DIR   checks each data file DIR holds as the device would: "PATH: ok" or its
//                           first problems; exit status 1 on any
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "cli/commands.h"
#include "cli/translated.h"
#include "facedetect/active_face_model.h"
#include "platform/data_file.h"
#include "platform/data_folder.h"
#include "platform/durable_file.h"
#include "textentry/active_input_tables.h"

namespace orvane::cli {
namespace {

// Problems shown per file: enough to fix several at once, few enough to read.
constexpr size_t kProblemsShown = 10;

std::vector<DataFileKind> AllKinds() {
  std::vector<DataFileKind> kinds = InputTableFileKinds();
  const std::vector<DataFileKind>& face = FaceModelFileKinds();
  kinds.insert(kinds.end(), face.begin(), face.end());
  return kinds;
}

int ShowFilesInUse() {
  const DataFolder folder = FindDataFolder();
  std::vector<DataFileUse> files = LoadInputTables(folder).files;
  const std::vector<DataFileUse> face = LoadFaceModel(folder).files;
  files.insert(files.end(), face.begin(), face.end());
  std::fputs(DescribeDataFiles(folder, files).c_str(), stdout);
  return 0;
}

// Writes `path` whole (durable_file.h: never half a file, which a reader could take for a short
// table), but never over a file that is there: that may be the person's edits. Empty, or why not.
std::string WriteNewFile(const std::string& path, const std::string& bytes) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0)
    return WithValues(Tr("orvane", "%1: kept as it is (the file is there; remove it to export it again)"), {path});
  const int error = WriteFileDurably(path, bytes);
  return error == 0 ? "" : path + ": " + std::strerror(error);
}

int Export(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    Tell(stderr, QStringLiteral("orvane data export: %1: %2"), {dir, error.message()});
    return 1;
  }
  int status = 0;
  for (const DataFileKind& kind : AllKinds()) {
    const std::string path = dir + "/" + kind.name;
    const std::string problem = WriteNewFile(path, kind.builtin());
    if (problem.empty()) {
      std::printf("%s\n", path.c_str());
    } else {
      Tell(stderr, QStringLiteral("orvane data export: %1"), {problem});
      status = 1;
    }
  }
  return status;
}

int Check(const std::string& dir) {
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) {
    Tell(stderr, QStringLiteral("orvane data check: %1: %2"), {dir, error ? error.message() : std::strerror(ENOTDIR)});
    return 1;
  }
  const DataFolder folder{dir, true, true, ""};
  int status = 0;
  std::set<std::string> known;
  for (const DataFileKind& kind : AllKinds()) {
    known.insert(kind.name);
    const std::string path = DataFileIn(folder, kind.name);
    if (path.empty()) {
      Tell(stdout, Tr("orvane", "%1: absent (the built-in one answers)"), {dir + "/" + kind.name});
      continue;
    }
    DataFileProblems problems(kProblemsShown);
    if (kind.check(path, problems)) {
      std::printf("%s: ok\n", path.c_str());
      continue;
    }
    for (const std::string& problem : problems.messages()) std::printf("%s\n", problem.c_str());
    status = 1;
  }
  // A misspelt name would otherwise go unnoticed: the device reads only the names it knows.
  std::set<std::string> others;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (!known.contains(name)) others.insert(name);
  }
  for (const std::string& name : others)
    Tell(stdout, Tr("orvane", "%1: not one of the device's data files (nothing reads it)"), {dir + "/" + name});
  return status;
}

}  // namespace

int RunData(int argc, char** argv) {
  if (argc == 0) return ShowFilesInUse();
  if (argc == 2 && std::strcmp(argv[0], "export") == 0) return Export(argv[1]);
  if (argc == 2 && std::strcmp(argv[0], "check") == 0) return Check(argv[1]);
  return TellUsage({kDataSynopsis});
}

}  // namespace orvane::cli
