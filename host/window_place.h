// Where the device window opens, and at what scale: where and as large as the person last left it,
// and one step down and to the right of that for each copy of the program already open, so that a
// second copy does not hide the first. The place is kept per user with the other settings
// (widgetkit/user_settings.h).
#pragma once

#include <QLockFile>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>
#include <optional>

class QWidget;

namespace orvane {

class WindowScale;

// The top-left corner for a window of `size`: `saved` when the window would show there on
// `screen`, else the screen's centre; then `copy` steps along the diagonal, kept on the screen.
QPoint OpeningPosition(std::optional<QPoint> saved, QSize size, const QRect& screen, int copy);

class WindowPlace {
 public:
  static constexpr int kCopyStep = 32;
  static constexpr int kMaxCopies = 16;

  // Takes the first copy number no running copy holds, gives `scale` (when given) the scale last
  // left, and moves `window`, at that size, to its place.
  explicit WindowPlace(QWidget* window, WindowScale* scale = nullptr);
  // Remembers where the window stands now, and its scale.
  ~WindowPlace();

  int copy() const { return m_copy; }

 private:
  QWidget* m_window;
  WindowScale* m_scale;
  int m_copy = 0;
  std::unique_ptr<QLockFile> m_lock;
};

}  // namespace orvane
