/*
 * Steps through the offered percentages and emits only when the scale really changes; Larger and
 * Smaller search around the current value, which needs kPercents sorted: from 150 they reach 200
 * and 100.
 */
#include "host/window_scale.h"

#include <algorithm>
#include <iterator>

namespace orvane {

bool WindowScale::Set(int percent) {
  if (std::find(std::begin(kPercents), std::end(kPercents), percent) == std::end(kPercents)) return false;
  if (percent == m_percent) return true;
  m_percent = percent;
  emit changed(percent);
  return true;
}

void WindowScale::Larger() {
  const auto next = std::upper_bound(std::begin(kPercents), std::end(kPercents), m_percent);
  if (next != std::end(kPercents)) Set(*next);
}

void WindowScale::Smaller() {
  const auto at = std::lower_bound(std::begin(kPercents), std::end(kPercents), m_percent);
  if (at != std::begin(kPercents)) Set(*std::prev(at));
}

}  // namespace orvane
