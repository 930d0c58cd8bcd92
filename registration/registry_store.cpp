#include "registration/registry_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "registration/registry_text.h"

namespace orvane::registration {
namespace {

enum class ReadResult { kMissing, kParsed, kDamaged, kUnreadable };

ReadResult ReadFile(const std::string& path, std::string* text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kUnreadable;
  text->clear();
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return ReadResult::kUnreadable;
    }
    if (n == 0) break;
    text->append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadResult::kParsed;
}

ReadResult Load(const std::string& path, RegistryKey* root) {
  std::string text;
  ReadResult result = ReadFile(path, &text);
  *root = RegistryKey();
  if (result != ReadResult::kParsed) return result;
  std::string error;
  if (ParseRegistry(text, root, &error)) return ReadResult::kParsed;
  std::cerr << "orvane: the class registry " << path << " is damaged (" << error
            << "); it is rebuilt at the next change\n";
  return ReadResult::kDamaged;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes a rename in the folder of path survive a power cut.
void SyncFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Replaces path with text: a crash leaves either the old file or the new one.
bool WriteAtomically(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp." + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (ok) SyncFolderOf(path);
  if (!ok) {
    ::unlink(temp.c_str());
    std::cerr << "orvane: cannot write the class registry " << path << ": " << std::strerror(errno) << "\n";
  }
  return ok;
}

// Holds an exclusive advisory lock on "<path>.lock" while alive.
class StoreLock {
 public:
  explicit StoreLock(const std::string& path) {
    fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0) {
      int rc;
      do rc = ::flock(fd_, LOCK_EX);
      while (rc != 0 && errno == EINTR);
      if (rc != 0) {
        ::close(fd_);
        fd_ = -1;
      }
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* pw = ::getpwuid(::getuid());
  return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "/tmp";
}

}  // namespace

std::string DefaultRegistryPath() {
  // Relative values are to be ignored, as the base directory rules say.
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base = (data != nullptr && data[0] == '/') ? data : HomeDirectory() + "/.local/share";
  return base + "/orvane/registry.txt";
}

RegistryKey RegistryStore::Read() const {
  RegistryKey root;
  Load(path_, &root);
  return root;
}

bool RegistryStore::Update(const std::function<bool(RegistryKey& root)>& edit) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  StoreLock lock(path_);
  if (!lock.locked()) {
    std::cerr << "orvane: cannot lock the class registry " << path_ << "\n";
    return false;
  }
  RegistryKey root;
  ReadResult loaded = Load(path_, &root);
  if (loaded == ReadResult::kUnreadable) {
    std::cerr << "orvane: cannot read the class registry " << path_ << ": " << std::strerror(errno) << "\n";
    return false;
  }
  RegistryKey before = root;
  if (!edit(root)) return false;
  if (loaded != ReadResult::kDamaged && root == before) return true;
  if (loaded == ReadResult::kDamaged) {
    // Keep the damaged text for whoever wants to see what went wrong.
    std::string damaged = path_ + ".damaged";
    ::rename(path_.c_str(), damaged.c_str());
  }
  return WriteAtomically(path_, FormatRegistry(root));
}

}  // namespace orvane::registration
