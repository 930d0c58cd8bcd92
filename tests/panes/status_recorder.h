// A status line that remembers every text it was given (GBK), for tests.
#pragma once

#include <string>
#include <vector>

#include "textentry/text_target.h"

namespace orvane::testing {

class StatusRecorder : public TextTarget {
 public:
  std::vector<std::string> texts;

  void ReplaceSelection(std::string_view) override {}
  void SendCursorKey(CursorKey) override {}
  void Backspace() override {}
  void SetText(std::string_view text) override { texts.emplace_back(text); }
  std::string ReadBeforeCaret(int) override { return {}; }
};

}  // namespace orvane::testing
