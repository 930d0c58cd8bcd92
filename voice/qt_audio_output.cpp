#include "voice/qt_audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>

namespace orvane {

QtAudioOutput::QtAudioOutput() = default;

QtAudioOutput::~QtAudioOutput() { Close(); }

bool QtAudioOutput::Open(const WaveFormat& format) {
  Close();
  if (QCoreApplication::instance() == nullptr) return false;
  QAudioFormat qt_format;
  qt_format.setSampleRate(static_cast<int>(format.samples_per_sec));
  qt_format.setChannelCount(format.channels);
  switch (format.bits_per_sample) {
    case 8: qt_format.setSampleFormat(QAudioFormat::UInt8); break;
    case 16: qt_format.setSampleFormat(QAudioFormat::Int16); break;
    case 32: qt_format.setSampleFormat(QAudioFormat::Int32); break;
    default: return false;  // other widths have no Qt sample format
  }
  QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull() || !qt_format.isValid() || !device.isFormatSupported(qt_format)) return false;
  sink_ = std::make_unique<QAudioSink>(device, qt_format);
  return true;
}

bool QtAudioOutput::Write(const uint8_t* data, uint32_t size) {
  if (!sink_) return false;
  buffer_ = std::make_unique<QBuffer>();
  // Our own copy: the clip's samples are rescaled while they play.
  buffer_->setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (!buffer_->open(QIODevice::ReadOnly)) return false;
  sink_->start(buffer_.get());
  return sink_->error() == QAudio::NoError;
}

void QtAudioOutput::Close() {
  if (sink_) sink_->stop();
  sink_.reset();
  buffer_.reset();
}

}  // namespace orvane
