// CScreen: the device's read-only edit box, used for the screen and for the
// status line. Its text lives in an EditBuffer (GBK, CR LF, byte positions);
// the widget shows it converted and keeps the caret visible. The user cannot
// type, select or scroll in it: only the device edits it, a left press drags
// the whole device window, and a right click is left to whoever holds the
// device (its window's menu), as anywhere else on the device.
#pragma once

#include <QPlainTextEdit>

#include "textentry/edit_buffer.h"
#include "textentry/text_target.h"

namespace orvane {

class CScreen : public QPlainTextEdit, public TextTarget {
  Q_OBJECT

 public:
  enum class Lines { kMultiple, kSingle };

  explicit CScreen(Lines lines, QWidget* parent = nullptr);

  void ReplaceSelection(std::string_view text) override;
  void SendCursorKey(CursorKey key) override;
  void Backspace() override;
  void SetText(std::string_view text) override;
  std::string ReadBeforeCaret(int n) override;

  // The GBK text and caret the device sees.
  const EditBuffer& buffer() const { return m_buffer; }
  // The device drawn at `scale` times its own size: the margin around the text and the caret
  // with it (the font is the device's to set).
  void SetScale(double scale);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool canInsertFromMimeData(const QMimeData*) const override { return false; }

 private:
  // Shows the buffer's text and caret.
  void Sync();

  EditBuffer m_buffer;
  Lines m_lines;
};

}  // namespace orvane
