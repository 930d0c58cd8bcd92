/*
 * Captures the microphone by polling: Start opens a QAudioSource whose QIODevice gathers incoming
 * bytes, and each Read drains what has arrived since the last one. A null m_stream marks the idle
 * state, in which Read gives no samples.
 */
#include "voice/qt_audio_input.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <cstring>

namespace orvane {

QtAudioInput::QtAudioInput() = default;

QtAudioInput::~QtAudioInput() { Stop(); }

bool QtAudioInput::Start(std::string& error) {
  // Starting again drops the running source and its unread samples, so at most one capture is
  // held.
  Stop();
  if (QCoreApplication::instance() == nullptr) {
    error = "Recording needs the application running";
    return false;
  }
  const QAudioDevice device = QMediaDevices::defaultAudioInput();
  if (device.isNull()) {
    error = "No microphone found: connect one (or choose a default input device) and try again";
    return false;
  }
  QAudioFormat format;
  format.setSampleRate(static_cast<int>(kRecordingRate));
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) {
    error = "The microphone " + device.description().toStdString() + " cannot record 16 kHz 16-bit mono";
    return false;
  }
  m_source = std::make_unique<QAudioSource>(device, format);
  m_stream = m_source->start();
  if (m_stream == nullptr || m_source->error() != QAudio::NoError) {
    error = "The microphone " + device.description().toStdString() + " could not be opened";
    Stop();
    return false;
  }
  return true;
}

std::vector<int16_t> QtAudioInput::Read() {
  std::vector<int16_t> samples;
  if (m_stream == nullptr) return samples;
  const QByteArray bytes = m_stream->readAll();
  // Int16 mono takes two bytes a sample: 640 bytes become 320 samples, 20 ms at 16 kHz.
  samples.resize(static_cast<size_t>(bytes.size()) / sizeof(int16_t));
  std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(int16_t));
  return samples;
}

void QtAudioInput::Stop() {
  if (m_source) m_source->stop();
  // The stream belongs to the source, so the pointer is cleared before reset destroys what it
  // points to.
  m_stream = nullptr;
  m_source.reset();
}

}  // namespace orvane
