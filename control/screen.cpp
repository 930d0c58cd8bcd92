#include "control/screen.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

#include "widgetkit/gbk_text.h"
#include "widgetkit/window_drag.h"

namespace orvane {
namespace {

// Pixels between the screen's edge and its text; the one-line status line has none.
constexpr int kScreenMargin = 2;

// What Qt shows for GBK text: line breaks become paragraph breaks.
QString Displayed(std::string_view gbkText) {
  QString s = QStringFromGbk(gbkText);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

}  // namespace

CScreen::CScreen(Lines lines, QWidget* parent) : QPlainTextEdit(parent), m_lines(lines) {
  setObjectName(QStringLiteral("CScreen"));
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(lines == Lines::kMultiple ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  setUndoRedoEnabled(false);
  setAcceptDrops(false);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // Keyboard-selectable is what makes a read-only editor draw its caret; the
  // keys themselves are swallowed below.
  setTextInteractionFlags(Qt::TextSelectableByKeyboard);
  document()->setDocumentMargin(lines == Lines::kMultiple ? kScreenMargin : 0);
  setContentsMargins(0, 0, 0, 0);
  viewport()->setCursor(Qt::SizeAllCursor);
  // A read-only edit box is drawn on the button face.
  QPalette p = palette();
  p.setColor(QPalette::Base, p.color(QPalette::Button));
  setPalette(p);
}

void CScreen::SetScale(double scale) {
  const auto scaled = [scale](int pixels) { return static_cast<int>(std::lround(pixels * scale)); };
  document()->setDocumentMargin(m_lines == Lines::kMultiple ? scaled(kScreenMargin) : 0);
  setCursorWidth(std::max(1, scaled(1)));
}

void CScreen::Sync() {
  const std::string& text = m_buffer.text();
  const int caret = m_buffer.selectionEnd();
  const QString shown = Displayed(text);
  if (toPlainText() != shown) setPlainText(shown);
  QTextCursor cursor = textCursor();
  const int position = static_cast<int>(Displayed(std::string_view(text).substr(0, caret)).size());
  cursor.setPosition(std::min(position, static_cast<int>(shown.size())));
  setTextCursor(cursor);
  ensureCursorVisible();
}

void CScreen::ReplaceSelection(std::string_view text) {
  m_buffer.ReplaceSelection(text);
  Sync();
}

void CScreen::SendCursorKey(CursorKey key) {
  m_buffer.SendCursorKey(key);
  Sync();
}

void CScreen::Backspace() {
  m_buffer.Backspace();
  Sync();
}

void CScreen::SetText(std::string_view text) {
  m_buffer.SetText(text);
  Sync();
}

std::string CScreen::ReadBeforeCaret(int n) { return m_buffer.ReadBeforeCaret(n); }

void CScreen::keyPressEvent(QKeyEvent* event) { event->accept(); }
void CScreen::keyReleaseEvent(QKeyEvent* event) { event->accept(); }
void CScreen::inputMethodEvent(QInputMethodEvent* event) { event->accept(); }

void CScreen::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  // Dragging the screen moves the whole device window.
  if (window() != this) DragWindow(this);
}

void CScreen::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void CScreen::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void CScreen::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void CScreen::wheelEvent(QWheelEvent* event) { event->accept(); }
// No menu of an edit box: the request goes on to the widgets holding the device.
void CScreen::contextMenuEvent(QContextMenuEvent* event) { event->ignore(); }

}  // namespace orvane
