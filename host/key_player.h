// Plays a key script back, one key per tick at a chosen pace, so a person can watch it happen.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace orvane {

// The paces offered, slowest last.
struct ReplayPace {
  const char* label;
  int intervalMs;
};
inline constexpr ReplayPace kReplayPaces[] = {
    {"Fast: 10 keys a second", 100},
    {"Normal: 3 keys a second", 333},
    {"Slow: 1 key a second", 1000},
};

class KeyPlayer : public QObject {
  Q_OBJECT

 public:
  using KeySink = std::function<void(const std::string& key)>;

  explicit KeyPlayer(KeySink sink, QObject* parent = nullptr);

  // Replaces whatever was playing; the first key goes at once, each next one `intervalMs` after.
  void Play(std::vector<std::string> keys, int intervalMs);
  void Stop();
  bool playing() const { return m_active; }

 signals:
  // The last key went, or playing was stopped.
  void finished();

 private:
  void SendNext();

  KeySink m_sink;
  QTimer m_timer;
  std::vector<std::string> m_keys;
  size_t m_next = 0;
  bool m_active = false;
};

}  // namespace orvane
