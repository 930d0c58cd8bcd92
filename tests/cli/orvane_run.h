// Runs the `orvane` tool as a user runs it, for the command-line tests, and a scratch folder for
// the files they hand it (scratch_folder.h).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scratch_folder.h"

namespace orvane::testing {

struct CommandRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Through the shell (so arguments are quoted as a user quotes them), keeping stdout and stderr
// apart; `environment` is what env(1) takes before the program ("-u LANGUAGE LANG=C"), if anything.
inline CommandRun RunOrvane(const std::string& args, const std::string& environment = "") {
  const std::filesystem::path errFile =
      std::filesystem::temp_directory_path() / ("orvane_cli_err_" + std::to_string(getpid()));
  // A run that waits for ever (on a FIFO, say) is ended: a safety net, not a measure of time.
  const std::string command = "timeout 300 " + (environment.empty() ? "" : "env " + environment + " ") +
                              std::string(ORVANE_BIN) + " " + args + " 2>" + errFile.string();
  CommandRun run{-1, "", ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  std::stringstream text;
  text << err.rdbuf();
  run.err = text.str();
  std::filesystem::remove(errFile);
  return run;
}

// An expected message or argument list with every "@DIR@" replaced by a scratch folder's path.
inline std::string InFolder(std::string text, const std::string& folder) {
  const std::string mark = "@DIR@";
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + folder.size()))
    text.replace(at, mark.size(), folder);
  return text;
}

}  // namespace orvane::testing
