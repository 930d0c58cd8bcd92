// A text surface without a window: GBK text with CR LF line breaks, a caret
// and a selection in byte positions, behaving like the device's read-only
// multi-line edit box. Headless runs and tests type into it.
#pragma once

#include <string>
#include <string_view>

#include "textentry/text_target.h"

namespace orvane {

class EditBuffer : public TextTarget {
 public:
  // Lines PageUp and PageDown move: what the device's screen (183 pixels of
  // 13-pixel text) shows at once.
  static constexpr int kPageLines = 14;
  // The most text typing can put there, in bytes: the limit the device's edit box has unless it is
  // told otherwise. An insertion that would pass it keeps only the whole characters that fit (as
  // the edit box truncates typed text); SetText is not limited.
  static constexpr int kTypedTextLimit = 32767;

  void ReplaceSelection(std::string_view text) override;
  void SendCursorKey(CursorKey key) override;
  void Backspace() override;
  void SetText(std::string_view text) override;
  std::string ReadBeforeCaret(int n) override;

  const std::string& text() const { return m_text; }
  int selectionStart() const { return m_start; }
  int selectionEnd() const { return m_end; }
  void SetSelection(int start, int end);

 private:
  // Start of the character that ends just before `pos` (a GBK double-byte
  // character or a CR LF pair is one unit).
  int PreviousUnit(int pos) const;
  int NextUnit(int pos) const;
  int LineStart(int pos) const;
  int LineEnd(int pos) const;
  // True when a CR LF line break starts at `pos`.
  bool IsLineBreakAt(int pos) const;
  int MoveLines(int pos, int lines) const;
  void MoveCaret(int pos);

  std::string m_text;
  int m_start = 0;
  int m_end = 0;
};

}  // namespace orvane
