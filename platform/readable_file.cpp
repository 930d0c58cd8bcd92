#include "platform/readable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvane {

std::string WhyNotReadableFile(const std::string& path) {
  if (path.empty()) return std::strerror(ENOENT);
  // Opened without waiting, so that a pipe with no writer cannot hold the caller; what was opened
  // is then asked what it is, so a file swapped after a look is not read in its place.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::strerror(errno);
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular ? std::string() : "not a regular file";
}

}  // namespace orvane
