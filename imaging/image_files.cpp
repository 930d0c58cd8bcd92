// Reading and writing image files through Qt's image plugins, with the depth rules of the device:
// colour files give 24 bits per pixel, palette files their own depth and palette, images with
// alpha (and anything wider than 8 bits per channel) 32.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <cstring>
#include <string_view>

#include "imaging/bmp_layout.h"
#include "imaging/dib_image.h"
#include "imaging/dib_qimage.h"

namespace orvane {

namespace {

// Bit count from a BMP file's header, 0 when the file is not a BMP. Qt widens 4-bit palettes
// and 32-bit pixels in memory, so the file itself says which depth it had.
int BmpBitCount(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray head = file.read(bmp::kBitCountAt + 2);
  if (head.size() < bmp::kBitCountAt + 2 || head[0] != 'B' || head[1] != 'M') return 0;
  auto u8 = [&](int i) { return static_cast<uint8_t>(head[i]); };
  const int size = bmp::kInfoSizeAt;
  const uint32_t headerSize = u8(size) | u8(size + 1) << 8 | u8(size + 2) << 16 | uint32_t{u8(size + 3)} << 24;
  const int at = headerSize == bmp::kCoreInfoSize ? bmp::kCoreBitCountAt : bmp::kBitCountAt;
  return u8(at) | u8(at + 1) << 8;
}

int ChooseDepth(const QImage& image, int bmpBits) {
  switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
      return 1;
    case QImage::Format_Indexed8:
      return bmpBits == 1 || bmpBits == 4 ? bmpBits : 8;
    case QImage::Format_Grayscale8:
      return 8;
    default:
      break;
  }
  if (image.hasAlphaChannel()) return 32;
  if (bmpBits == 16 || bmpBits == 24 || bmpBits == 32) return bmpBits;
  // Up to 8 bits per channel fits 24-bit pixels; wider formats are held as 32 bits.
  return image.depth() <= 32 ? 24 : 32;
}

void StoreAlpha(DibImage& dib, const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < dib.Height(); ++y)
    std::memcpy(dib.Bits() + static_cast<int64_t>(y) * dib.Pitch(), argb.constScanLine(y),
                static_cast<size_t>(dib.Width()) * 4);
}

QList<QRgb> GreyRamp() {
  QList<QRgb> ramp;
  for (int i = 0; i < 256; ++i) ramp.push_back(qRgb(i, i, i));
  return ramp;
}

struct Encoder {
  const char* format;    // Qt's writer name
  const char* patterns;  // file-name patterns, ';'-separated
};

constexpr Encoder kEncoders[] = {
    {"bmp", "*.BMP;*.DIB;*.RLE"},
    {"jpeg", "*.JPG;*.JPEG;*.JPE;*.JFIF"},
    {"gif", "*.GIF"},
    {"tiff", "*.TIF;*.TIFF"},
    {"png", "*.PNG"},
};

// Text from the last '.' of the final path component, or empty.
std::string_view Extension(std::string_view name) {
  const size_t slash = name.find_last_of('/');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const size_t dot = last.find_last_of('.');
  return dot == std::string_view::npos ? std::string_view{} : last.substr(dot);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

const char* EncoderFor(std::string_view fileName) {
  const std::string_view ext = Extension(fileName);
  if (ext.empty()) return nullptr;
  const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
  for (const Encoder& encoder : kEncoders) {
    if (!writable.contains(QByteArray(encoder.format))) continue;
    std::string_view rest = encoder.patterns;
    while (!rest.empty()) {
      const size_t cut = rest.find(';');
      const std::string_view pattern = rest.substr(0, cut);
      rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
      if (!pattern.empty() && SameIgnoringCase(Extension(pattern), ext)) return encoder.format;
    }
  }
  return nullptr;
}

}  // namespace

HRESULT DibImage::Load(const char* fileName) {
  if (fileName == nullptr || m_bitmap != nullptr) return E_FAIL;
  const QString name = QFile::decodeName(fileName);
  QImageReader reader(name);
  // The content decides: Qt would read a ".dib" name as a headerless bitmap.
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(false);
  QImage image = reader.read();
  if (image.isNull()) return E_FAIL;

  const int depth = ChooseDepth(image, BmpBitCount(name));
  if (!Create(image.width(), image.height(), depth)) return E_FAIL;
  if (depth <= 8) {
    QList<QRgb> palette = image.format() == QImage::Format_Grayscale8 ? GreyRamp() : image.colorTable();
    RgbQuad entries[256];
    const uint32_t n = static_cast<uint32_t>(std::min<qsizetype>(palette.size(), 256));
    for (uint32_t i = 0; i < n; ++i)
      entries[i] = RgbQuad{static_cast<uint8_t>(qBlue(palette[i])), static_cast<uint8_t>(qGreen(palette[i])),
                           static_cast<uint8_t>(qRed(palette[i])), 0};
    SetColorTable(0, n, entries);
    if (image.format() == QImage::Format_Grayscale8) {
      // Grey levels are the indices of the ramp.
      image.reinterpretAsFormat(QImage::Format_Indexed8);
      image.setColorTable(GreyRamp());
    }
  }
  if (depth == 32 && image.hasAlphaChannel())
    StoreAlpha(*this, image);
  else
    StoreDisplayed(*m_bitmap, image);
  return S_OK;
}

HRESULT DibImage::Save(const char* fileName) const {
  if (fileName == nullptr || m_bitmap == nullptr) return E_FAIL;
  const char* format = EncoderFor(fileName);
  if (format == nullptr) return E_FAIL;
  const QImage image = DisplayedImage(*m_bitmap);
  if (image.isNull()) return E_FAIL;
  QImageWriter writer(QFile::decodeName(fileName), QByteArray(format));
  return writer.write(image) ? S_OK : E_FAIL;
}

}  // namespace orvane
