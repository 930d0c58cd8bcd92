// The five operations through which text entry edits a text surface (the
// device's screen, and with SetText its status line). Text is GBK.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Cursor keys the router sends, with their virtual key codes.
enum class CursorKey : int {
  kPageUp = 0x21,
  kPageDown = 0x22,
  kLeft = 0x25,
  kUp = 0x26,
  kRight = 0x27,
  kDown = 0x28,
};

class TextTarget {
 public:
  virtual ~TextTarget() = default;

  // Replaces the selection (normally empty) with `text`: inserts at the caret.
  virtual void ReplaceSelection(std::string_view text) = 0;
  // Moves the caret as the key would.
  virtual void SendCursorKey(CursorKey key) = 0;
  // Deletes the unit before the caret (a CR LF pair is one unit).
  virtual void Backspace() = 0;
  // Replaces the whole text.
  virtual void SetText(std::string_view text) = 0;
  // The bytes of positions max(e - n, 0) ... e, e being the selection's end.
  virtual std::string ReadBeforeCaret(int n) = 0;
};

}  // namespace orvane
