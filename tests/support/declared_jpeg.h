// A small JPEG whose header declares any size: a file that claims a huge picture without holding
// one, so refusals from the header can be tried without decoding anything.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cstdint>

namespace orvane::testing {

// Empty when the JPEG could not be made.
inline QByteArray JpegDeclaring(uint16_t width, uint16_t height) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage tiny(8, 8, QImage::Format_RGB32);
    tiny.fill(Qt::gray);
    if (!QImageWriter(&buffer, "jpeg").write(tiny)) return {};
  }
  const qsizetype frame = bytes.indexOf("\xFF\xC0");  // start of frame: length, precision, height, width
  if (frame < 0) return {};
  bytes[frame + 5] = static_cast<char>(height >> 8);
  bytes[frame + 6] = static_cast<char>(height & 0xFF);
  bytes[frame + 7] = static_cast<char>(width >> 8);
  bytes[frame + 8] = static_cast<char>(width & 0xFF);
  return bytes;
}

}  // namespace orvane::testing
