#include "cli/text_file.h"

#include "cli/translated.h"
#include "platform/regular_file.h"

namespace orvane::cli {

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
  std::string bytes;
  // One byte more than is taken tells a file that is too large.
  if (!ReadRegularFile(path, kMaxTextFileBytes + 1, bytes, error)) return false;
  if (bytes.size() > kMaxTextFileBytes) {
    error = WithValues(Tr("orvane", "%1: larger than %2 MiB"), {path, std::to_string(kMaxTextFileBytes >> 20)});
    return false;
  }
  text = std::move(bytes);
  return true;
}

}  // namespace orvane::cli
