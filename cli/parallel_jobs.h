// Spreading the files of an evaluation over worker threads. The results come back by the file's
// place in the list, never by the order the threads finish in, so that any number of jobs prints
// what one job prints.
#pragma once

#include <functional>

namespace orvane::cli {

// The processors this process may run on (as nproc counts them); at least 1.
int AvailableProcessors();

// Calls work(job, item) once for every item in [0, count) on up to `jobs` threads (on the calling
// thread alone when one job is asked for or there is at most one item). Each job takes the next
// item nobody has taken; `job` (0 .. jobs - 1) names the thread, so that each can keep an engine of
// its own. finished(item) is called on the calling thread as each item is done (for a progress
// bar). An exception stops the handing out of items; once every job has stopped it is thrown on
// the calling thread. When fewer threads can be had than asked for, fewer jobs run.
void RunJobs(int count, int jobs, const std::function<void(int job, int item)>& work,
             const std::function<void(int item)>& finished);

}  // namespace orvane::cli
