#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace orvane {
namespace {

// Read in steps of this size, so a file's length costs no more memory than its bytes.
constexpr size_t kReadStep = size_t{1} << 16;

std::string SystemReason(int code) { return std::strerror(code); }

// What a file is when it is not a regular one, for the message.
std::string NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return SystemReason(EISDIR);
  const char* kind = S_ISFIFO(mode)  ? "a FIFO"
                     : S_ISCHR(mode) ? "a character device"
                     : S_ISBLK(mode) ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "of an unknown kind";
  return std::string("not a regular file (") + kind + ")";
}

}  // namespace

FileDescriptor::~FileDescriptor() {
  if (m_fd >= 0) ::close(m_fd);
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.Release()) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = other.Release();
  }
  return *this;
}

int FileDescriptor::Release() { return std::exchange(m_fd, -1); }

FileDescriptor OpenRegularFile(const std::string& path, std::string& error) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.valid()) {
    error = path + ": " + SystemReason(errno);
    return {};
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    error = path + ": " + SystemReason(errno);
    return {};
  }
  if (!S_ISREG(status.st_mode)) {
    error = path + ": " + NotRegular(status.st_mode);
    return {};
  }
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = path + ": " + SystemReason(errno);
    return {};
  }
  return file;
}

std::FILE* OpenRegularFileStream(const std::string& path, std::string& error) {
  FileDescriptor file = OpenRegularFile(path, error);
  if (!file.valid()) return nullptr;
  std::FILE* stream = ::fdopen(file.get(), "rb");
  if (stream == nullptr) {
    error = path + ": " + SystemReason(errno);
    return nullptr;
  }
  file.Release();
  return stream;
}

bool ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
  const FileDescriptor file = OpenRegularFile(path, error);
  if (!file.valid()) return false;
  std::string read;
  // Room for the whole file at once (and the byte a caller asks beyond it), so a large file is not
  // copied again each time the text grows.
  struct stat status {};
  if (::fstat(file.get(), &status) == 0 && status.st_size >= 0)
    read.reserve(std::min(limit, static_cast<size_t>(status.st_size) + 1));
  while (read.size() < limit) {
    const size_t at = read.size();
    const size_t step = std::min(kReadStep, limit - at);
    read.resize(at + step);
    const ssize_t n = ::read(file.get(), read.data() + at, step);
    if (n < 0 && errno == EINTR) {
      read.resize(at);
      continue;
    }
    if (n < 0) {
      error = path + ": " + SystemReason(errno);
      return false;
    }
    read.resize(at + static_cast<size_t>(n));
    if (n == 0) break;
  }
  bytes = std::move(read);
  return true;
}

}  // namespace orvane
