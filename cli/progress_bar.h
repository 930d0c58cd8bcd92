// A progress bar on stderr for the commands that work through many files. Drawn only when stderr
// is a terminal, so that logs and pipes get the JSON and the messages alone.
#pragma once

#include <string>

namespace orvane::cli {

class ProgressBar {
 public:
  ProgressBar(const char* label, int total);
  // Clears the bar.
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Shows that `done` of the total are finished, the last being `name`.
  void Show(int done, const std::string& name);

 private:
  const char* m_label;
  int m_total;
  bool m_shown;
};

}  // namespace orvane::cli
