/*
 * Passes file operations to the system and returns each outcome as an error number, so callers
 * need not read errno. Opening, writing and locking start again after a signal interrupts them.
 * The object keeps no state, so one instance serves the whole process.
 */
#include "platform/file_operations.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace orvane {
namespace {

// 0 when rc says success, else the errno the call left.
int ErrorOf(int rc) { return rc == 0 ? 0 : errno; }

class SystemOperations final : public FileOperations {
 public:
  int Open(const std::string& path, int flags, mode_t mode, int* fd) override {
    int opened;
    do opened = ::open(path.c_str(), flags, mode);
    while (opened < 0 && errno == EINTR);
    // *fd is left alone on failure, so a caller's -1 still means nothing is open.
    if (opened < 0) return errno;
    *fd = opened;
    return 0;
  }

  int Write(int fd, std::string_view data) override {
    while (!data.empty()) {
      ssize_t n = ::write(fd, data.data(), data.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      // No errno comes with a zero count, and trying again could loop for ever.
      if (n == 0) return EIO;
      // If 4 of 10 bytes were taken, the next pass writes the other 6.
      data.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
  }

  int Sync(int fd) override { return ErrorOf(::fsync(fd)); }

  // Not retried after an interruption: the descriptor is gone either way on Linux.
  int Close(int fd) override { return ErrorOf(::close(fd)); }

  int Lock(int fd, int operation) override {
    int rc;
    // With LOCK_NB, a lock held elsewhere gives EWOULDBLOCK at once, which ends the loop.
    do rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return ErrorOf(rc);
  }

  int SetMode(int fd, mode_t mode) override { return ErrorOf(::fchmod(fd, mode)); }

  int Rename(const std::string& from, const std::string& to) override {
    return ErrorOf(::rename(from.c_str(), to.c_str()));
  }

  int Unlink(const std::string& path) override { return ErrorOf(::unlink(path.c_str())); }

  int MakeFolders(const std::string& path) override {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return ec.value();
  }
};

}  // namespace

FileOperations& SystemFileOperations() {
  static SystemOperations operations;
  return operations;
}

}  // namespace orvane
