// The system calls that change a user's files, behind one small interface: programs use the
// system's own (SystemFileOperations), a test passes one that records the calls and their order,
// or one that refuses them as a full disk or a read-only file system would. Each call returns 0
// or the system's error number (errno) and prints nothing.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace orvane {

class FileOperations {
 public:
  virtual ~FileOperations() = default;

  // open(2); the new descriptor in *fd.
  virtual int Open(const std::string& path, int flags, mode_t mode, int* fd) = 0;
  // All of data: a short write or an interruption writes on.
  virtual int Write(int fd, std::string_view data) = 0;
  // fsync(2): the bytes (or, for a folder, its entries) are on the disk when it returns.
  virtual int Sync(int fd) = 0;
  virtual int Close(int fd) = 0;
  // flock(2), taken again after an interruption.
  virtual int Lock(int fd, int operation) = 0;
  // fchmod(2).
  virtual int SetMode(int fd, mode_t mode) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Unlink(const std::string& path) = 0;
  // The folder and every missing folder above it; 0 when it exists already.
  virtual int MakeFolders(const std::string& path) = 0;
};

// The running system's calls.
FileOperations& SystemFileOperations();

}  // namespace orvane
