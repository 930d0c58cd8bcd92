#include "cli/progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace orvane::cli {
namespace {

constexpr int kBarWidth = 30;
// Long names are cut so that the bar stays on one line of a narrow terminal.
constexpr size_t kNameWidth = 32;

}  // namespace

ProgressBar::ProgressBar(const char* label, int total)
    : m_label(label), m_total(total), m_shown(isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() {
  if (m_shown) std::fputs("\r\033[K", stderr);
}

void ProgressBar::Show(int done, const std::string& name) {
  if (!m_shown || m_total <= 0) return;
  const int filled = done * kBarWidth / m_total;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.resize(kBarWidth, '.');
  const std::string shownName = name.size() > kNameWidth ? "..." + name.substr(name.size() - kNameWidth + 3) : name;
  std::fprintf(stderr, "\r\033[K%s [%s] %d/%d %s", m_label, bar.c_str(), done, m_total, shownName.c_str());
  std::fflush(stderr);
}

}  // namespace orvane::cli
