// Plays a key script back, one step per tick at a chosen pace, so a person can watch it happen.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

#include "textentry/key_script.h"

namespace orvane {

// The paces offered, slowest last.
struct ReplayPace {
  const char* label;
  int intervalMs;
};
inline constexpr ReplayPace kReplayPaces[] = {
    {QT_TRANSLATE_NOOP("trovik", "Fast: 10 keys a second"), 100},
    {QT_TRANSLATE_NOOP("trovik", "Normal: 3 keys a second"), 333},
    {QT_TRANSLATE_NOOP("trovik", "Slow: 1 key a second"), 1000},
};

class KeyPlayer : public QObject {
  Q_OBJECT

 public:
  using StepSink = std::function<void(const KeyStep& step)>;
  // False while the device would drop a key (a face detection runs): the next step waits a tick.
  using Ready = std::function<bool()>;

  KeyPlayer(StepSink sink, Ready ready, QObject* parent = nullptr);

  // Replaces whatever was playing; the first step goes at once, each next one `intervalMs` after.
  void Play(std::vector<KeyStep> steps, int intervalMs);
  void Stop();
  bool playing() const { return m_active; }

 signals:
  // The last step went, or playing was stopped.
  void finished();

 private:
  void SendNext();

  StepSink m_sink;
  Ready m_ready;
  QTimer m_timer;
  std::vector<KeyStep> m_steps;
  size_t m_next = 0;
  bool m_active = false;
};

}  // namespace orvane
