#include "registration/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/user_folders.h"
#include "registration/registry_text.h"

namespace orvane::registration {
namespace {

constexpr size_t kReadChunk = 8192;
constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;
// A temporary file this old whose writer holds no lock on it was left by a killed writer.
constexpr std::chrono::seconds kStaleTempAge{60};
constexpr std::string_view kTempInfix = ".tmp.";

void SetMessage(std::string* message, std::string text) {
  if (message != nullptr) *message = std::move(text);
}

std::string Reason(int error) { return std::strerror(error); }

// Owns an open file descriptor; closing it also releases a flock taken on it.
class FileHandle {
 public:
  explicit FileHandle(int fd) : m_fd(fd) {}
  ~FileHandle() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int fd() const { return m_fd; }
  bool valid() const { return m_fd >= 0; }
  // Closes now and says whether the close succeeded.
  bool Close() {
    int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int m_fd;
};

bool Lock(int fd, int operation) {
  int rc;
  do rc = ::flock(fd, operation);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

enum class LoadResult { kMissing, kParsed, kDamaged, kUnreadable };

// Reads the whole file; the errno of a failure in *error.
LoadResult ReadFile(const std::string& path, std::string* text, int* error) {
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) {
    *error = errno;
    return errno == ENOENT ? LoadResult::kMissing : LoadResult::kUnreadable;
  }
  text->clear();
  char buffer[kReadChunk];
  for (;;) {
    ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = errno;
      return LoadResult::kUnreadable;
    }
    if (n == 0) return LoadResult::kParsed;
    text->append(buffer, static_cast<size_t>(n));
  }
}

LoadResult Load(const std::string& path, RegistryKey* root, std::string* message) {
  std::string text;
  int error = 0;
  LoadResult result = ReadFile(path, &text, &error);
  *root = RegistryKey();
  if (result == LoadResult::kUnreadable)
    SetMessage(message, "cannot read the class registry " + path + ": " + Reason(error));
  if (result != LoadResult::kParsed) return result;
  std::string why;
  if (ParseRegistry(text, root, &why)) return LoadResult::kParsed;
  SetMessage(message, "the class registry " + path + " is damaged (" + why + "); it is rebuilt at the next change");
  return LoadResult::kDamaged;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// Makes a rename in the folder of path survive a power cut.
void SyncFolderOf(const std::string& path) {
  FileHandle folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.fd());
}

// Removes the temporary files of writers that died before their rename. A live writer holds a
// lock on its temporary file; the store's lock, held by the caller, keeps new ones from starting.
void RemoveStaleTemps(const std::string& path) {
  namespace fs = std::filesystem;
  const std::string prefix = fs::path(path).filename().string() + std::string(kTempInfix);
  const auto now = fs::file_time_type::clock::now();
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(FolderOf(path), ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
      continue;
    std::error_code timeError;
    auto written = fs::last_write_time(entry.path(), timeError);
    if (timeError || now - written < kStaleTempAge) continue;
    FileHandle temp(::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (temp.valid() && Lock(temp.fd(), LOCK_EX | LOCK_NB)) ::unlink(entry.path().c_str());
  }
}

// Renaming over a read-only file is allowed wherever the folder is writable, and root may write
// anything: the file's own mode says whether the user meant it to stay as it is.
HRESULT CheckWritable(const std::string& path, std::optional<mode_t> mode, std::string* message) {
  if (!mode.has_value()) return S_OK;  // a new store
  if ((*mode & kWriteBits) != 0 && ::access(path.c_str(), W_OK) == 0) return S_OK;
  SetMessage(message, "cannot write the class registry " + path + ": " + Reason(EACCES) + " (the file is read-only)");
  return REGDB_E_WRITEREGDB;
}

// The permission bits of the file at path; nothing when there is none.
std::optional<mode_t> ModeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info.st_mode & kPermissionBits;
}

// Replaces path with text: a crash leaves either the old file or the new one. The new file gets
// mode when there is one: the replaced store's permission bits.
HRESULT WriteAtomically(const std::string& path, const std::string& text, std::optional<mode_t> mode,
                        std::string* message) {
  RemoveStaleTemps(path);
  const std::string temp = path + std::string(kTempInfix) + std::to_string(::getpid());
  FileHandle file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode));
  bool ok = file.valid() && Lock(file.fd(), LOCK_EX) &&
            (!mode.has_value() || ::fchmod(file.fd(), *mode) == 0) &&
            WriteAll(file.fd(), text) && ::fsync(file.fd()) == 0;
  int error = ok ? 0 : errno;
  if (!file.Close() && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    SetMessage(message, "cannot write the class registry " + path + ": " + Reason(error));
    return REGDB_E_WRITEREGDB;
  }
  SyncFolderOf(path);
  return S_OK;
}

}  // namespace

std::string DefaultRegistryPath() {
  const std::string folder = UserDataFolder();
  return folder.empty() ? "" : folder + "/registry.txt";
}

RegistryKey RegistryStore::Read(std::string* message) const {
  RegistryKey root;
  if (!m_path.empty()) Load(m_path, &root, message);
  return root;
}

HRESULT RegistryStore::Update(const Edit& edit, std::string* message) {
  if (m_path.empty()) {
    SetMessage(message, "there is no folder for the class registry: neither XDG_DATA_HOME nor HOME names one");
    return REGDB_E_WRITEREGDB;
  }
  std::filesystem::path parent = std::filesystem::path(m_path).parent_path();
  std::error_code ec;
  if (!parent.empty() && !std::filesystem::create_directories(parent, ec) && ec) {
    SetMessage(message, "cannot make the folder of the class registry " + m_path + ": " + ec.message());
    return REGDB_E_WRITEREGDB;
  }
  const std::string lockPath = m_path + ".lock";
  FileHandle lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kNewFileMode));
  if (!lock.valid() || !Lock(lock.fd(), LOCK_EX)) {
    SetMessage(message, "cannot lock the class registry " + m_path + " (" + lockPath + "): " + Reason(errno));
    return REGDB_E_WRITEREGDB;
  }
  RegistryKey root;
  std::string loadMessage;
  LoadResult loaded = Load(m_path, &root, &loadMessage);
  if (loaded == LoadResult::kUnreadable) {
    SetMessage(message, loadMessage);
    return REGDB_E_READREGDB;
  }
  RegistryKey before = root;
  if (!edit(root)) return S_FALSE;
  if (loaded != LoadResult::kDamaged && root == before) return S_OK;
  const std::optional<mode_t> mode = ModeOf(m_path);
  if (HRESULT writable = CheckWritable(m_path, mode, message); writable != S_OK) return writable;
  if (loaded == LoadResult::kDamaged) {
    // Keep the damaged text for whoever wants to see what went wrong.
    const std::string damaged = m_path + ".damaged";
    if (::rename(m_path.c_str(), damaged.c_str()) != 0) {
      SetMessage(message, "cannot set the damaged class registry " + m_path + " aside: " + Reason(errno));
      return REGDB_E_WRITEREGDB;
    }
  }
  HRESULT written = WriteAtomically(m_path, FormatRegistry(root), mode, message);
  if (written == S_OK && loaded == LoadResult::kDamaged) SetMessage(message, loadMessage);
  return written;
}

}  // namespace orvane::registration
