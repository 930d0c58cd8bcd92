// For fuzz targets whose code under test reads a file by name: the input in an anonymous memory
// file, named by its /proc/self/fd path, so nothing is written to disk and each run starts clean.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvane::fuzz {

class InputFile {
 public:
  InputFile(const uint8_t* data, size_t size) : m_fd(memfd_create("fuzz_input", MFD_CLOEXEC)) {
    if (m_fd < 0) Fail("memfd_create");
    for (size_t done = 0; done < size;) {
      const ssize_t n = write(m_fd, data + done, size - done);
      if (n <= 0) Fail("write");
      done += static_cast<size_t>(n);
    }
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
  }
  ~InputFile() { close(m_fd); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& path() const { return m_path; }

 private:
  // A harness fault, not a finding in the code under test: stop loudly.
  [[noreturn]] static void Fail(const char* what) {
    std::perror(what);
    std::abort();
  }

  int m_fd;
  std::string m_path;
};

// A broken property: libFuzzer records the input as a crash.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace orvane::fuzz
