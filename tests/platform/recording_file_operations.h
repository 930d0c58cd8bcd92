// File operations for tests: every call goes to the system's and is noted, in order, with the
// path it concerns (a descriptor's is the path it was opened with); `refuse` can fail any call
// instead, as a full disk or a read-only file system would.
#pragma once

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/file_operations.h"

namespace orvane::testing {

class RecordingFileOperations : public FileOperations {
 public:
  struct Call {
    std::string what;  // "open", "write", "sync", "close", "lock", "mode", "rename", "unlink", "mkdir"
    std::string path;  // for "rename", the old name; `to` holds the new
    std::string to;
    int flags = 0;  // open's
  };

  // The error number a call fails with instead of being made, or 0 to make it.
  std::function<int(const Call&)> refuse = [](const Call&) { return 0; };
  std::vector<Call> calls;

  // Where the first (or last) call of `what` on `path` stands in calls; -1 when there is none.
  int First(const std::string& what, const std::string& path) const {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].what == what && calls[i].path == path) return static_cast<int>(i);
    return -1;
  }
  int Last(const std::string& what, const std::string& path) const {
    for (size_t i = calls.size(); i-- > 0;)
      if (calls[i].what == what && calls[i].path == path) return static_cast<int>(i);
    return -1;
  }
  // Whether any call would have changed something on the disk.
  bool Changed() const {
    for (const Call& call : calls)
      if (ChangesFiles(call)) return true;
    return false;
  }

  // A read-only file system's answer to a call: EROFS for each that would change the disk.
  static int ReadOnly(const Call& call) {
    if (call.what == "mkdir" && std::filesystem::is_directory(call.path)) return 0;  // as mkdir -p
    return ChangesFiles(call) ? EROFS : 0;
  }

  int Open(const std::string& path, int flags, mode_t mode, int* fd) override {
    if (int error = Note({"open", path, "", flags})) return error;
    int result = SystemFileOperations().Open(path, flags, mode, fd);
    if (result == 0) m_paths[*fd] = path;
    return result;
  }
  int Write(int fd, std::string_view data) override {
    return Pass({"write", m_paths[fd], "", 0}, [&] { return SystemFileOperations().Write(fd, data); });
  }
  int Sync(int fd) override {
    return Pass({"sync", m_paths[fd], "", 0}, [&] { return SystemFileOperations().Sync(fd); });
  }
  int Close(int fd) override {
    int result = Pass({"close", m_paths[fd], "", 0}, [&] { return SystemFileOperations().Close(fd); });
    m_paths.erase(fd);
    return result;
  }
  int Lock(int fd, int operation) override {
    return Pass({"lock", m_paths[fd], "", 0}, [&] { return SystemFileOperations().Lock(fd, operation); });
  }
  int SetMode(int fd, mode_t mode) override {
    return Pass({"mode", m_paths[fd], "", 0}, [&] { return SystemFileOperations().SetMode(fd, mode); });
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Pass({"rename", from, to, 0}, [&] { return SystemFileOperations().Rename(from, to); });
  }
  int Unlink(const std::string& path) override {
    return Pass({"unlink", path, "", 0}, [&] { return SystemFileOperations().Unlink(path); });
  }
  int MakeFolders(const std::string& path) override {
    return Pass({"mkdir", path, "", 0}, [&] { return SystemFileOperations().MakeFolders(path); });
  }

 private:
  static bool ChangesFiles(const Call& call) {
    if (call.what == "open") return (call.flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
    return call.what == "write" || call.what == "mode" || call.what == "rename" || call.what == "unlink" ||
           call.what == "mkdir";
  }
  int Note(const Call& call) {
    calls.push_back(call);
    return refuse(call);
  }
  template <typename Make>
  int Pass(const Call& call, Make make) {
    if (int error = Note(call)) return error;
    return make();
  }

  std::map<int, std::string> m_paths;
};

}  // namespace orvane::testing
