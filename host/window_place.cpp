#include "host/window_place.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "widgetkit/user_settings.h"

namespace orvane {
namespace {

constexpr char kPositionKey[] = "window/position";
// A saved place counts while this much of the window's corner is on the screen.
constexpr int kVisibleCorner = 48;

}  // namespace

QPoint OpeningPosition(std::optional<QPoint> saved, QSize size, const QRect& screen, int copy) {
  QPoint at = screen.center() - QPoint(size.width() / 2, size.height() / 2);
  if (saved && screen.intersects(QRect(*saved, QSize(kVisibleCorner, kVisibleCorner)))) at = *saved;
  at += QPoint(copy, copy) * WindowPlace::kCopyStep;
  at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())));
  at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height())));
  return at;
}

WindowPlace::WindowPlace(QWidget* window) : m_window(window) {
  const std::unique_ptr<QSettings> settings = UserSettings();
  // Each running copy holds a lock file by its number; a crashed copy's lock is taken over.
  const QString folder = QFileInfo(settings->fileName()).absolutePath();
  QDir().mkpath(folder);
  for (m_copy = 0; m_copy < kMaxCopies; ++m_copy) {
    auto lock = std::make_unique<QLockFile>(QStringLiteral("%1/trovik-copy-%2.lock").arg(folder).arg(m_copy));
    if (lock->tryLock(0)) {
      m_lock = std::move(lock);
      break;
    }
  }
  const QVariant value = settings->value(QLatin1String(kPositionKey));
  const std::optional<QPoint> saved = value.isValid() ? std::optional(value.toPoint()) : std::nullopt;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (saved)
    if (QScreen* there = QGuiApplication::screenAt(*saved)) screen = there;
  if (screen) m_window->move(OpeningPosition(saved, m_window->size(), screen->availableGeometry(), m_copy));
}

WindowPlace::~WindowPlace() { UserSettings()->setValue(QLatin1String(kPositionKey), m_window->pos()); }

}  // namespace orvane
