#include "registration/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/durable_file.h"
#include "platform/user_folders.h"
#include "registration/registry_text.h"

namespace orvane::registration {
namespace {

constexpr size_t kReadChunk = 8192;
constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

void SetMessage(std::string* message, std::string text) {
  if (message != nullptr) *message = std::move(text);
}

std::string Reason(int error) { return std::strerror(error); }

// Owns a descriptor opened for reading; closing it also releases a flock taken on it.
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

 private:
  int m_fd;
};

enum class LoadResult { kMissing, kParsed, kDamaged, kUnreadable };

// Reads the whole file; the errno of a failure in *error.
LoadResult ReadFile(const std::string& path, std::string* text, int* error) {
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) {
    *error = errno;
    // No store where a file stands for one of its folders either: making it says why.
    return errno == ENOENT || errno == ENOTDIR ? LoadResult::kMissing : LoadResult::kUnreadable;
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

struct Loaded {
  LoadResult result = LoadResult::kMissing;
  RegistryKey root;
  int error = 0;        // errno when unreadable
  std::string message;  // names the file, when unreadable or damaged
  std::string damaged;  // the text of a damaged store
};

Loaded Load(const std::string& path) {
  Loaded loaded;
  std::string text;
  loaded.result = ReadFile(path, &text, &loaded.error);
  if (loaded.result == LoadResult::kUnreadable)
    loaded.message = "cannot read the class registry " + path + ": " + Reason(loaded.error);
  if (loaded.result != LoadResult::kParsed) return loaded;
  std::string why;
  if (ParseRegistry(text, &loaded.root, &why)) return loaded;
  loaded.root = RegistryKey();
  loaded.result = LoadResult::kDamaged;
  loaded.damaged = std::move(text);
  loaded.message = "the class registry " + path + " is damaged (" + why + "); it is rebuilt at the next change";
  return loaded;
}

// Whether edit leaves something to write: a change, or a damaged store to rebuild.
bool NeedsWriting(const Loaded& loaded, const RegistryKey& edited) {
  return loaded.result == LoadResult::kDamaged || !(edited == loaded.root);
}

// Renaming over a read-only file is allowed wherever the folder is writable, and root may write
// anything: the file's own mode says whether the user meant it to stay as it is.
bool IsReadOnlyFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;  // a new store
  return (info.st_mode & kWriteBits) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

std::string DefaultRegistryPath() {
  const std::string folder = UserDataFolder();
  return folder.empty() ? "" : folder + "/registry.txt";
}

RegistryKey RegistryStore::Read(std::string* message) const {
  if (m_path.empty()) return RegistryKey();
  Loaded loaded = Load(m_path);
  if (!loaded.message.empty()) SetMessage(message, loaded.message);
  return std::move(loaded.root);
}

HRESULT RegistryStore::Fail(HRESULT result, int error, std::string text, std::string* message) {
  m_lastError = error;
  SetMessage(message, std::move(text));
  return result;
}

HRESULT RegistryStore::Update(const Edit& edit, std::string* message) {
  m_lastError = 0;
  if (m_path.empty())
    return Fail(REGDB_E_WRITEREGDB, 0,
                "there is no folder for the class registry: neither XDG_DATA_HOME nor HOME names one", message);
  RemoveStaleTemporaries(m_path, m_files);
  // Read first: a store that is already as edit wants it needs no lock, and no folder it could
  // write in.
  Loaded loaded = Load(m_path);
  if (loaded.result == LoadResult::kUnreadable) return Fail(REGDB_E_READREGDB, loaded.error, loaded.message, message);
  RegistryKey edited = loaded.root;
  if (!edit(edited)) return S_FALSE;
  if (!NeedsWriting(loaded, edited)) return S_OK;
  return WriteChange(edit, message);
}

HRESULT RegistryStore::WriteChange(const Edit& edit, std::string* message) {
  const std::string folder = std::filesystem::path(m_path).parent_path().string();
  if (int error = folder.empty() ? 0 : m_files.MakeFolders(folder))
    return Fail(REGDB_E_WRITEREGDB, error,
                "cannot make the folder of the class registry " + m_path + ": " + Reason(error), message);
  const std::string lockPath = m_path + ".lock";
  int lockFd = -1;
  int error = m_files.Open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC, kNewFileMode, &lockFd);
  if (error == 0) {
    error = m_files.Lock(lockFd, LOCK_EX);
    if (error != 0) m_files.Close(lockFd);
  }
  if (error != 0)
    return Fail(REGDB_E_WRITEREGDB, error,
                "cannot lock the class registry " + m_path + " (" + lockPath + "): " + Reason(error), message);
  // Closing the lock file releases the lock, whichever way this returns.
  struct Unlock {
    FileOperations& files;
    int fd;
    ~Unlock() { files.Close(fd); }
  } unlock{m_files, lockFd};

  // Another writer may have changed the store since it was read.
  Loaded loaded = Load(m_path);
  if (loaded.result == LoadResult::kUnreadable) return Fail(REGDB_E_READREGDB, loaded.error, loaded.message, message);
  RegistryKey edited = loaded.root;
  if (!edit(edited)) return S_FALSE;
  if (!NeedsWriting(loaded, edited)) return S_OK;
  if (IsReadOnlyFile(m_path))
    return Fail(REGDB_E_WRITEREGDB, EACCES,
                "cannot write the class registry " + m_path + ": " + Reason(EACCES) + " (the file is read-only)",
                message);
  if (loaded.result == LoadResult::kDamaged) {
    // Keep the damaged text for whoever wants to see what went wrong.
    if (int keepError = WriteFileDurably(m_path + ".damaged", loaded.damaged, m_files))
      return Fail(REGDB_E_WRITEREGDB, keepError,
                  "cannot set the damaged class registry " + m_path + " aside: " + Reason(keepError), message);
  }
  if (int writeError = WriteFileDurably(m_path, FormatRegistry(edited), m_files))
    return Fail(REGDB_E_WRITEREGDB, writeError,
                "cannot write the class registry " + m_path + ": " + Reason(writeError), message);
  if (loaded.result == LoadResult::kDamaged) SetMessage(message, loaded.message);
  return S_OK;
}

}  // namespace orvane::registration
