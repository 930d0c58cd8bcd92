#include "host/key_player.h"

namespace orvane {

KeyPlayer::KeyPlayer(KeySink sink, QObject* parent) : QObject(parent), m_sink(std::move(sink)) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &KeyPlayer::SendNext);
}

void KeyPlayer::Play(std::vector<std::string> keys, int intervalMs) {
  m_timer.stop();
  m_keys = std::move(keys);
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
  if (m_next >= m_keys.size()) {
    Stop();
    return;
  }
  // The next tick is counted from the key's return: a key may open a modal dialog (a pane's file
  // prompt) and the replay waits for it.
  m_sink(m_keys[m_next++]);
  if (!m_active) return;
  if (m_next < m_keys.size()) m_timer.start();
  else Stop();
}

}  // namespace orvane
