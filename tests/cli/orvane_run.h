// Runs the `orvane` tool as a user runs it, for the command-line tests, and a scratch folder for
// the files they hand it.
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

namespace orvane::testing {

struct CommandRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Through the shell (so arguments are quoted as a user quotes them), keeping stdout and stderr
// apart.
inline CommandRun RunOrvane(const std::string& args) {
  const std::filesystem::path errFile =
      std::filesystem::temp_directory_path() / ("orvane_cli_err_" + std::to_string(getpid()));
  const std::string command = std::string(ORVANE_BIN) + " " + args + " 2>" + errFile.string();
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

// A folder of its own, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/orvane_cli_XXXXXX";
    m_path = mkdtemp(pattern);
  }
  ~ScratchFolder() { std::filesystem::remove_all(m_path); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Writes `bytes` to `name` inside the folder (creating subfolders) and returns the full path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path = std::filesystem::path(m_path) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::string Path(const std::string& name) const { return (std::filesystem::path(m_path) / name).string(); }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace orvane::testing
