#include "textentry/edit_buffer.h"

#include <algorithm>

namespace orvane {
namespace {

// The bytes of a CR LF line break, and of a GBK double-byte character.
constexpr int kLineBreakLength = 2;
constexpr int kDoubleByteLength = 2;
// The bytes that start a GBK double-byte character.
constexpr unsigned char kFirstLeadByte = 0x81;
constexpr unsigned char kLastLeadByte = 0xFE;

bool IsLeadByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= kFirstLeadByte && b <= kLastLeadByte;
}

// The longest start of `text` that is at most `room` bytes and cuts no double-byte character or
// CR LF pair in two.
std::string_view WholeUnitsWithin(std::string_view text, size_t room) {
  size_t end = 0;
  while (end < text.size()) {
    const bool hasNext = end + 1 < text.size();
    size_t unit = 1;
    if (hasNext && IsLeadByte(text[end])) unit = kDoubleByteLength;
    else if (hasNext && text[end] == '\r' && text[end + 1] == '\n') unit = kLineBreakLength;
    if (end + unit > room) break;
    end += unit;
  }
  return text.substr(0, end);
}

}  // namespace

void EditBuffer::SetSelection(int start, int end) {
  const int size = static_cast<int>(m_text.size());
  m_start = std::clamp(start, 0, size);
  m_end = std::clamp(end, 0, size);
  if (m_start > m_end) std::swap(m_start, m_end);
}

void EditBuffer::ReplaceSelection(std::string_view text) {
  const size_t kept = m_text.size() - static_cast<size_t>(m_end - m_start);
  const size_t room = kept < kTypedTextLimit ? kTypedTextLimit - kept : 0;
  if (text.size() > room) text = WholeUnitsWithin(text, room);
  m_text.replace(static_cast<size_t>(m_start), static_cast<size_t>(m_end - m_start), text);
  m_start = m_end = m_start + static_cast<int>(text.size());
}

void EditBuffer::SetText(std::string_view text) {
  m_text.assign(text);
  m_start = m_end = 0;
}

std::string EditBuffer::ReadBeforeCaret(int n) {
  int from = std::max(m_end - n, 0);
  return m_text.substr(static_cast<size_t>(from), static_cast<size_t>(m_end - from));
}

void EditBuffer::Backspace() {
  if (m_start <= 0) return;
  // A line break goes as one unit; so does a double-byte character, which a
  // single byte step would cut in half.
  int from = PreviousUnit(m_start);
  m_text.erase(static_cast<size_t>(from), static_cast<size_t>(m_end - from));
  m_start = m_end = from;
}

int EditBuffer::LineStart(int pos) const {
  // Lines break after "\r\n"; neither byte can be the second byte of a GBK
  // character, so a line start is always a character boundary.
  while (pos > 0 && !IsLineBreakAt(pos - kLineBreakLength)) --pos;
  return pos;
}

int EditBuffer::LineEnd(int pos) const {
  const int size = static_cast<int>(m_text.size());
  while (pos < size && !IsLineBreakAt(pos)) ++pos;
  return pos;
}

bool EditBuffer::IsLineBreakAt(int pos) const {
  const int size = static_cast<int>(m_text.size());
  return pos >= 0 && pos + 1 < size && m_text[pos] == '\r' && m_text[pos + 1] == '\n';
}

int EditBuffer::PreviousUnit(int pos) const {
  if (IsLineBreakAt(pos - kLineBreakLength)) return pos - kLineBreakLength;
  int unit = LineStart(pos);
  int previous = unit;
  while (unit < pos) {
    previous = unit;
    unit = NextUnit(unit);
  }
  return previous;
}

int EditBuffer::NextUnit(int pos) const {
  const int size = static_cast<int>(m_text.size());
  if (pos >= size) return size;
  if (IsLineBreakAt(pos)) return pos + kLineBreakLength;
  if (IsLeadByte(m_text[pos]) && pos + 1 < size) return pos + kDoubleByteLength;
  return pos + 1;
}

int EditBuffer::MoveLines(int pos, int lines) const {
  // The column is kept in bytes: in the screen's fixed-pitch font a GBK
  // character is two columns wide, so bytes and columns agree.
  int lineStart = LineStart(pos);
  const int column = pos - lineStart;
  const int size = static_cast<int>(m_text.size());
  for (; lines < 0; ++lines) {
    if (lineStart == 0) break;
    lineStart = LineStart(lineStart - kLineBreakLength);
  }
  for (; lines > 0; --lines) {
    int end = LineEnd(lineStart);
    if (end >= size) break;
    lineStart = end + kLineBreakLength;
  }
  const int lineEnd = LineEnd(lineStart);
  const int target = std::min(lineStart + column, lineEnd);
  // Land on a character boundary at or before the column.
  int unit = lineStart;
  while (NextUnit(unit) <= target && unit < lineEnd) unit = NextUnit(unit);
  return unit;
}

void EditBuffer::MoveCaret(int pos) { m_start = m_end = pos; }

void EditBuffer::SendCursorKey(CursorKey key) {
  const int caret = m_end;
  switch (key) {
    case CursorKey::kLeft: MoveCaret(caret > 0 ? PreviousUnit(caret) : 0); break;
    case CursorKey::kRight: MoveCaret(NextUnit(caret)); break;
    case CursorKey::kUp: MoveCaret(MoveLines(caret, -1)); break;
    case CursorKey::kDown: MoveCaret(MoveLines(caret, 1)); break;
    case CursorKey::kPageUp: MoveCaret(MoveLines(caret, -kPageLines)); break;
    case CursorKey::kPageDown: MoveCaret(MoveLines(caret, kPageLines)); break;
  }
}

}  // namespace orvane
