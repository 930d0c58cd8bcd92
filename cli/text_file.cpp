#include "cli/text_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvane::cli {

bool ReadTextFile(const std::string& path, std::string& text) {
  std::error_code error;
  // A folder opens as a stream on Linux and only fails on reading.
  if (std::filesystem::is_directory(path, error)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::stringstream content;
  content << file.rdbuf();
  if (file.bad()) return false;
  text = content.str();
  return true;
}

}  // namespace orvane::cli
