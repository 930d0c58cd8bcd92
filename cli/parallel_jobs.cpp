#include "cli/parallel_jobs.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace orvane::cli {

int AvailableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// What the jobs and the calling thread share, under one lock.
class JobQueue {
 public:
  explicit JobQueue(int count) : m_count(count) {}

  // The next item for a job, or -1 when there is none left or the run stops.
  int Take() {
    std::lock_guard hold(m_lock);
    return m_failure || m_next >= m_count ? -1 : m_next++;
  }
  void Done(int item) {
    {
      std::lock_guard hold(m_lock);
      m_done.push_back(item);
    }
    m_changed.notify_one();
  }
  // Keeps the first failure; the others are consequences of it or of the same cause.
  void Fail(std::exception_ptr failure) {
    {
      std::lock_guard hold(m_lock);
      if (!m_failure) m_failure = std::move(failure);
    }
    m_changed.notify_one();
  }
  void JobEnded() {
    {
      std::lock_guard hold(m_lock);
      --m_running;
    }
    m_changed.notify_one();
  }
  void JobStarted() {
    std::lock_guard hold(m_lock);
    ++m_running;
  }

  // Hands each finished item to `finished` on the calling thread until every job has ended.
  void Report(const std::function<void(int)>& finished) {
    std::unique_lock hold(m_lock);
    for (;;) {
      m_changed.wait(hold, [this] { return !m_done.empty() || m_running == 0; });
      while (!m_done.empty()) {
        const int item = m_done.front();
        m_done.pop_front();
        hold.unlock();
        try {
          finished(item);
        } catch (...) {
          hold.lock();
          if (!m_failure) m_failure = std::current_exception();
          continue;
        }
        hold.lock();
      }
      if (m_running == 0) return;
    }
  }

  std::exception_ptr failure() {
    std::lock_guard hold(m_lock);
    return m_failure;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  const int m_count;
  int m_next = 0;
  int m_running = 0;
  std::deque<int> m_done;
  std::exception_ptr m_failure;
};

}  // namespace

void RunJobs(int count, int jobs, const std::function<void(int job, int item)>& work,
             const std::function<void(int item)>& finished) {
  jobs = std::min(jobs, count);
  if (jobs <= 1) {
    for (int item = 0; item < count; ++item) {
      work(0, item);
      finished(item);
    }
    return;
  }
  JobQueue queue(count);
  std::vector<std::thread> threads;
  for (int job = 0; job < jobs; ++job) {
    queue.JobStarted();
    try {
      threads.emplace_back([&queue, &work, job] {
        for (int item = queue.Take(); item >= 0; item = queue.Take()) {
          try {
            work(job, item);
          } catch (...) {
            queue.Fail(std::current_exception());
            break;
          }
          queue.Done(item);
        }
        queue.JobEnded();
      });
    } catch (const std::system_error&) {
      // No more threads to be had: the jobs already running share the items.
      queue.JobEnded();
      if (threads.empty()) {
        RunJobs(count, 1, work, finished);
        return;
      }
      break;
    }
  }
  queue.Report(finished);
  for (std::thread& thread : threads) thread.join();
  if (std::exception_ptr failure = queue.failure()) std::rethrow_exception(failure);
}

}  // namespace orvane::cli
