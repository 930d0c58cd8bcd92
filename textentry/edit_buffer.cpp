#include "textentry/edit_buffer.h"

#include <algorithm>

namespace orvane {
namespace {

bool IsLeadByte(char c) {
  auto b = static_cast<unsigned char>(c);
  return b >= 0x81 && b <= 0xFE;
}

}  // namespace

void EditBuffer::SetSelection(int start, int end) {
  const int size = static_cast<int>(text_.size());
  start_ = std::clamp(start, 0, size);
  end_ = std::clamp(end, 0, size);
  if (start_ > end_) std::swap(start_, end_);
}

void EditBuffer::ReplaceSelection(std::string_view text) {
  text_.replace(static_cast<size_t>(start_), static_cast<size_t>(end_ - start_), text);
  start_ = end_ = start_ + static_cast<int>(text.size());
}

void EditBuffer::SetText(std::string_view text) {
  text_.assign(text);
  start_ = end_ = 0;
}

std::string EditBuffer::ReadBeforeCaret(int n) {
  int from = std::max(end_ - n, 0);
  return text_.substr(static_cast<size_t>(from), static_cast<size_t>(end_ - from));
}

void EditBuffer::Backspace() {
  if (start_ <= 0) return;
  // A line break goes as one unit; so does a double-byte character, which a
  // single byte step would cut in half.
  int from = PreviousUnit(start_);
  text_.erase(static_cast<size_t>(from), static_cast<size_t>(end_ - from));
  start_ = end_ = from;
}

int EditBuffer::LineStart(int pos) const {
  // Lines break after "\r\n"; neither byte can be the second byte of a GBK
  // character, so a line start is always a character boundary.
  while (pos > 0 && !(pos >= 2 && text_[pos - 2] == '\r' && text_[pos - 1] == '\n')) --pos;
  return pos;
}

int EditBuffer::LineEnd(int pos) const {
  const int size = static_cast<int>(text_.size());
  while (pos < size && !(text_[pos] == '\r' && pos + 1 < size && text_[pos + 1] == '\n')) ++pos;
  return pos;
}

int EditBuffer::PreviousUnit(int pos) const {
  if (pos >= 2 && text_[pos - 2] == '\r' && text_[pos - 1] == '\n') return pos - 2;
  int unit = LineStart(pos);
  int previous = unit;
  while (unit < pos) {
    previous = unit;
    unit = NextUnit(unit);
  }
  return previous;
}

int EditBuffer::NextUnit(int pos) const {
  const int size = static_cast<int>(text_.size());
  if (pos >= size) return size;
  if (text_[pos] == '\r' && pos + 1 < size && text_[pos + 1] == '\n') return pos + 2;
  if (IsLeadByte(text_[pos]) && pos + 1 < size) return pos + 2;
  return pos + 1;
}

int EditBuffer::MoveLines(int pos, int lines) const {
  // The column is kept in bytes: in the screen's fixed-pitch font a GBK
  // character is two columns wide, so bytes and columns agree.
  int lineStart = LineStart(pos);
  const int column = pos - lineStart;
  const int size = static_cast<int>(text_.size());
  for (; lines < 0; ++lines) {
    if (lineStart == 0) break;
    lineStart = LineStart(lineStart - 2);
  }
  for (; lines > 0; --lines) {
    int end = LineEnd(lineStart);
    if (end >= size) break;
    lineStart = end + 2;
  }
  const int lineEnd = LineEnd(lineStart);
  const int target = std::min(lineStart + column, lineEnd);
  // Land on a character boundary at or before the column.
  int unit = lineStart;
  while (NextUnit(unit) <= target && unit < lineEnd) unit = NextUnit(unit);
  return unit;
}

void EditBuffer::MoveCaret(int pos) { start_ = end_ = pos; }

void EditBuffer::SendCursorKey(CursorKey key) {
  const int caret = end_;
  switch (key) {
    case CursorKey::Left: MoveCaret(caret > 0 ? PreviousUnit(caret) : 0); break;
    case CursorKey::Right: MoveCaret(NextUnit(caret)); break;
    case CursorKey::Up: MoveCaret(MoveLines(caret, -1)); break;
    case CursorKey::Down: MoveCaret(MoveLines(caret, 1)); break;
    case CursorKey::PageUp: MoveCaret(MoveLines(caret, -kPageLines)); break;
    case CursorKey::PageDown: MoveCaret(MoveLines(caret, kPageLines)); break;
  }
}

}  // namespace orvane
