// A private XDG data directory for one test: the class registry lands there, not in the home.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace orvane::registration::testing {

// Holds one directory and one environment variable for its lifetime: the constructor points
// XDG_DATA_HOME at a fresh directory, the destructor restores the variable and deletes the tree.
// The variable belongs to the whole process, so objects that overlap must end in reverse order of
// creation.
class TempDataHome {
 public:
  TempDataHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-reg-XXXXXX").string();
    m_dir = ::mkdtemp(pattern.data());
    // Stays nullopt when the variable was unset, so the destructor unsets it again.
    if (const char* old = std::getenv("XDG_DATA_HOME")) m_saved = old;
    ::setenv("XDG_DATA_HOME", m_dir.c_str(), 1);
  }
  ~TempDataHome() {
    if (m_saved)
      ::setenv("XDG_DATA_HOME", m_saved->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    // The error_code overload reports a failed removal here and not by an exception from the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  TempDataHome(const TempDataHome&) = delete;
  TempDataHome& operator=(const TempDataHome&) = delete;

  const std::string& dir() const { return m_dir; }
  std::string StorePath() const { return m_dir + "/orvane/registry.txt"; }

 private:
  std::string m_dir;
  std::optional<std::string> m_saved;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace orvane::registration::testing
