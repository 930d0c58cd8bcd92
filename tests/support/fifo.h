// FIFOs for the tests that give one where a file is expected: the code under test must refuse it
// at once. Should it wait on the FIFO instead, the test fails and the FIFO is opened for writing
// once, which lets the reader go (a safety net, not a measure of time).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <utility>

namespace orvane::testing {

inline std::string MakeFifo(const std::string& path) {
  EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
  return path;
}

// What `read()` returns, read on a thread of its own while `fifo` stands where a file was asked for.
template <class Read>
auto WithoutWaitingOn(const std::string& fifo, Read read) {
  auto reading = std::async(std::launch::async, std::move(read));
  constexpr auto kSafetyNet = std::chrono::seconds(60);
  if (reading.wait_for(kSafetyNet) != std::future_status::ready) {
    ADD_FAILURE() << "the reader waited on the FIFO " << fifo;
    for (int tries = 0; tries < 100 && reading.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready;
         ++tries)
      close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  }
  return reading.get();
}

}  // namespace orvane::testing
