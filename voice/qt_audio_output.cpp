/*
 * Plays a block of samples through a QAudioSink that pulls them from a QBuffer. Open must succeed
 * before Write, because it creates the sink for one format; Close gives up both objects.
 */
#include "voice/qt_audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>

namespace orvane {

QtAudioOutput::QtAudioOutput() = default;

// Members die in reverse order of declaration, which would free m_buffer before the sink that
// reads it; Close releases them the other way round.
QtAudioOutput::~QtAudioOutput() { Close(); }

bool QtAudioOutput::Open(const WaveFormat& format) {
  Close();
  if (QCoreApplication::instance() == nullptr) return false;
  QAudioFormat qtFormat;
  qtFormat.setSampleRate(static_cast<int>(format.samplesPerSec));
  qtFormat.setChannelCount(format.channels);
  switch (format.bitsPerSample) {
    case 8: qtFormat.setSampleFormat(QAudioFormat::UInt8); break;
    case 16: qtFormat.setSampleFormat(QAudioFormat::Int16); break;
    case 32: qtFormat.setSampleFormat(QAudioFormat::Int32); break;
    default: return false;  // other widths have no Qt sample format
  }
  QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull() || !qtFormat.isValid() || !device.isFormatSupported(qtFormat)) return false;
  m_sink = std::make_unique<QAudioSink>(device, qtFormat);
  return true;
}

bool QtAudioOutput::Write(const uint8_t* data, uint32_t size) {
  if (!m_sink) return false;
  m_buffer = std::make_unique<QBuffer>();
  // Our own copy: the clip's samples are rescaled while they play.
  m_buffer->setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (!m_buffer->open(QIODevice::ReadOnly)) return false;
  // The sink goes on reading the buffer after this returns, so m_buffer has to outlive the
  // playback, and the error checked below covers only the start.
  m_sink->start(m_buffer.get());
  return m_sink->error() == QAudio::NoError;
}

void QtAudioOutput::Close() {
  if (m_sink) m_sink->stop();
  m_sink.reset();
  m_buffer.reset();
}

}  // namespace orvane
