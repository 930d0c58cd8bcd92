#include "platform/durable_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>

namespace orvane {
namespace {

constexpr std::string_view kTempInfix = ".tmp.";
constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kPermissionBits = 0777;
// A temporary file this old whose lock nobody holds was left by a dead writer, even when a new
// process has taken its writer's number since.
constexpr std::chrono::seconds kStaleTempAge{60};
// Making the temporary file again when a cleaner removed it between its making and its lock: a
// second removal would need a second writer that died with this process's number.
constexpr int kTempAttempts = 3;

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Owns a descriptor opened through files; closing it releases a lock taken on it.
class Descriptor {
 public:
  explicit Descriptor(FileOperations& files) : m_files(files) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Open(const std::string& path, int flags, mode_t mode = 0) {
    Close();
    return m_files.Open(path, flags, mode, &m_fd);
  }
  void Close() {
    if (m_fd >= 0) m_files.Close(m_fd);
    m_fd = -1;
  }
  int fd() const { return m_fd; }

 private:
  FileOperations& m_files;
  int m_fd = -1;
};

// Whether the name at path is the file open as fd (not one made since, nor gone).
bool NamesDescriptor(const std::string& path, int fd) {
  struct stat named {}, opened {};
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}

// The writer's process number from a temporary file's name; nothing when the rest of the name is
// not one.
std::optional<pid_t> WriterOf(std::string_view number) {
  pid_t pid = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), pid);
  if (error != std::errc() || end != number.data() + number.size() || pid <= 0) return std::nullopt;
  return pid;
}

bool ProcessExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

bool IsOld(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(path, ec);
  return !ec && fs::file_time_type::clock::now() - written >= kStaleTempAge;
}

// This process's temporary file for path, open for writing and locked: made again when a cleaner
// removed it before the lock was taken.
int OpenLockedTemporary(const std::string& temp, Descriptor& file, FileOperations& files) {
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    if (int error = file.Open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kNewFileMode))
      return error;
    if (int error = files.Lock(file.fd(), LOCK_EX)) return error;
    if (NamesDescriptor(temp, file.fd())) return 0;
  }
  file.Close();
  return EAGAIN;
}

// Makes a rename in folder last through a power cut. Some file systems cannot sync a folder;
// the file is in place either way, so nothing is reported.
void SyncFolder(const std::string& folder, FileOperations& files) {
  Descriptor handle(files);
  if (handle.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC) == 0) files.Sync(handle.fd());
}

}  // namespace

std::string TemporaryPathFor(const std::string& path) {
  return path + std::string(kTempInfix) + std::to_string(::getpid());
}

void RemoveStaleTemporaries(const std::string& path, FileOperations& files) {
  namespace fs = std::filesystem;
  const std::string prefix = FileNameOf(path) + std::string(kTempInfix);
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::optional<pid_t> writer = WriterOf(std::string_view(name).substr(prefix.size()));
    if (!writer) continue;  // not a writer's
    if (ProcessExists(*writer) && !IsOld(it->path())) continue;
    const std::string temp = it->path().string();
    Descriptor file(files);
    if (file.Open(temp, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK) != 0) continue;
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A writer holds the lock; the name must still be the file locked, not one a writer made since.
    if (files.Lock(file.fd(), LOCK_EX | LOCK_NB) == 0 && NamesDescriptor(temp, file.fd())) files.Unlink(temp);
  }
}

int WriteFileDurably(const std::string& path, std::string_view bytes, FileOperations& files) {
  RemoveStaleTemporaries(path, files);
  struct stat replaced {};
  const bool replacing = ::stat(path.c_str(), &replaced) == 0;
  const std::string temp = TemporaryPathFor(path);
  Descriptor file(files);
  int error = OpenLockedTemporary(temp, file, files);
  if (error != 0) return error;
  if (replacing) error = files.SetMode(file.fd(), replaced.st_mode & kPermissionBits);
  if (error == 0) error = files.Write(file.fd(), bytes);
  if (error == 0) error = files.Sync(file.fd());
  // Renamed while still locked, so that no cleaner takes it for a dead writer's.
  if (error == 0) error = files.Rename(temp, path);
  if (error != 0) {
    files.Unlink(temp);
    return error;
  }
  // The bytes are on the disk: a failure to close loses nothing.
  file.Close();
  SyncFolder(FolderOf(path), files);
  return 0;
}

}  // namespace orvane
