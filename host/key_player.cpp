#include "host/key_player.h"

namespace orvane {

KeyPlayer::KeyPlayer(StepSink sink, Ready ready, QObject* parent)
    : QObject(parent), m_sink(std::move(sink)), m_ready(std::move(ready)) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &KeyPlayer::SendNext);
}

void KeyPlayer::Play(std::vector<KeyStep> steps, int intervalMs) {
  m_timer.stop();
  m_steps = std::move(steps);
  m_next = 0;
  m_active = true;
  m_timer.setInterval(intervalMs);
  SendNext();
}

void KeyPlayer::Stop() {
  if (!m_active) return;
  m_active = false;
  m_timer.stop();
  emit finished();
}

void KeyPlayer::SendNext() {
  if (!m_active) return;
  if (m_next >= m_steps.size()) {
    Stop();
    return;
  }
  // A key the device would drop is not sent yet: the replay keeps what the recording kept.
  if (m_ready && !m_ready()) {
    m_timer.start();
    return;
  }
  // The next tick is counted from the step's return: a step may open a modal dialog (a pane's file
  // prompt or message) and the replay waits for it.
  m_sink(m_steps[m_next++]);
  if (!m_active) return;
  if (m_next < m_steps.size()) m_timer.start();
  else Stop();
}

}  // namespace orvane
