// Opening an input (a table, a script, a photograph, a recording, a list) only when it is a regular
// file. A FIFO, a terminal or another device given as an input would hold the reader in open() or
// read() until something writes to it, perhaps for ever, and freeze whatever waits on it; a folder
// opens and fails only on reading. The file is opened without waiting, its type is checked on the
// open descriptor (so nothing can be swapped in between), and only then is it set to block as
// files usually do. Every reader of outside files opens them here.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace orvane {

// A file descriptor, closed with the object.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return m_fd; }
  bool valid() const { return m_fd >= 0; }
  // Hands the descriptor over; the object no longer closes it.
  int Release();

 private:
  int m_fd = -1;
};

// `path` open for reading (close-on-exec, never the controlling terminal), or an invalid
// descriptor with `error` saying "PATH: REASON": the system's reason, or what the file is instead
// of a regular file ("not a regular file (a FIFO)").
FileDescriptor OpenRegularFile(const std::string& path, std::string& error);

// The same as a stdio stream ("rb"), closed by the caller; null with `error` as above.
std::FILE* OpenRegularFileStream(const std::string& path, std::string& error);

// Reads a regular file from its start, at most `limit` bytes (a longer file gives its first
// `limit`, so a caller can tell it is too long by asking for one byte more than it takes).
// False with `error` ("PATH: REASON") when it cannot be opened or read.
bool ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, std::string& error);

}  // namespace orvane
