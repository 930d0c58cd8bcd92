#include "host/window_place.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "host/window_scale.h"
#include "widgetkit/screen_area.h"
#include "widgetkit/user_settings.h"

namespace orvane {
namespace {

constexpr char kPositionKey[] = "window/position";
constexpr char kScaleKey[] = "window/scale";
// A saved place counts while this much of the window's corner is on the screen.
constexpr int kVisibleCorner = 48;

}  // namespace

QPoint OpeningPosition(std::optional<QPoint> saved, QSize size, const QRect& screen, int copy) {
  QPoint at = screen.center() - QPoint(size.width() / 2, size.height() / 2);
  if (saved && screen.intersects(QRect(*saved, QSize(kVisibleCorner, kVisibleCorner)))) at = *saved;
  at += QPoint(copy, copy) * WindowPlace::kCopyStep;
  return KeptOnArea(at, size, screen);
}

WindowPlace::WindowPlace(QWidget* window, WindowScale* scale) : m_window(window), m_scale(scale) {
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
  // A scale no longer offered leaves the window at its own size.
  if (m_scale) m_scale->Set(settings->value(QLatin1String(kScaleKey), WindowScale::kNormalPercent).toInt());
  const QVariant value = settings->value(QLatin1String(kPositionKey));
  const std::optional<QPoint> saved = value.isValid() ? std::optional(value.toPoint()) : std::nullopt;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (saved)
    if (QScreen* there = QGuiApplication::screenAt(*saved)) screen = there;
  if (screen) m_window->move(OpeningPosition(saved, m_window->size(), screen->availableGeometry(), m_copy));
}

WindowPlace::~WindowPlace() {
  const std::unique_ptr<QSettings> settings = UserSettings();
  settings->setValue(QLatin1String(kPositionKey), m_window->pos());
  if (m_scale) settings->setValue(QLatin1String(kScaleKey), m_scale->percent());
}

}  // namespace orvane
