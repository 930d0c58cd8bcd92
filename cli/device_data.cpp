/*
 * Finds the data folder, loads the tables or the face model from it and tells refusals on stderr.
 * UseDataFolder must run before the first load, since the folder is then kept for the rest of the
 * run.
 */
#include "cli/device_data.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cli/translated.h"
#include "facedetect/active_face_model.h"
#include "platform/data_folder.h"
#include "textentry/active_input_tables.h"

namespace orvane::cli {
namespace {

// The folder once per run: its problem is told once, whichever data is asked for first.
const DataFolder& RunDataFolder(const char* command) {
  // The first caller's command is the one named in the message; later calls skip the lambda.
  static const DataFolder folder = [command] {
    DataFolder found = FindDataFolder();
    if (!found.problem.empty()) Tell(stderr, QStringLiteral("orvane %1: %2"), {command, found.problem});
    return found;
  }();
  return folder;
}

void TellRefusals(const char* command, const std::vector<DataFileUse>& files) {
  for (const DataFileUse& file : files)
    if (!file.refusal.empty())
      Tell(stderr, Tr("orvane", "orvane %1: %2 (the built-in %3 answers)"), {command, file.refusal, file.name});
}

}  // namespace

bool UseDataFolder(const char* dir) {
  struct stat status {};
  // When stat succeeds on something that is no folder, errno holds no reason, so ENOTDIR supplies
  // one.
  const int reason = ::stat(dir, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
  if (reason != 0) {
    std::fprintf(stderr, "orvane: --data %s: %s\n", dir, std::strerror(reason));
    return false;
  }
  return ::setenv(kDataFolderVariable, dir, 1) == 0;
}

std::shared_ptr<const InputTables> CommandInputTables(const char* command) {
  // Unlike the face model, the tables are loaded at each call, and their refusals told again.
  ActiveInputTables active = LoadInputTables(RunDataFolder(command));
  TellRefusals(command, active.files);
  return active.tables;
}

std::shared_ptr<const FaceModel> CommandFaceModel(const char* command) {
  static const std::shared_ptr<const FaceModel> model = [command] {
    ActiveFaceModel active = LoadFaceModel(RunDataFolder(command));
    TellRefusals(command, active.files);
    return active.model;
  }();
  return model;
}

}  // namespace orvane::cli
