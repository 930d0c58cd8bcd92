// Reading and writing image files through Qt's image plugins (colour JPEG files through the JPEG
// decoder directly, jpeg_file.h), with the depth rules of the device:
// colour files give 24 bits per pixel, palette files their own depth and palette, images with
// alpha (and anything wider than 8 bits per channel) 32.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "imaging/bmp_layout.h"
#include "imaging/dib_image.h"
#include "imaging/dib_qimage.h"
#include "imaging/jpeg_file.h"
#include "platform/regular_file.h"

namespace orvane {

namespace {


// Bit count from a BMP file's header, 0 when the file is not a BMP. Qt widens 4-bit palettes
// and 32-bit pixels in memory, so the file itself says which depth it had.
int BmpBitCount(const QByteArray& head) {
  if (head.size() < bmp::kBitCountAt + 2 || head[0] != 'B' || head[1] != 'M') return 0;
  auto u8 = [&](int i) { return static_cast<uint8_t>(head[i]); };
  const int size = bmp::kInfoSizeAt;
  const uint32_t headerSize = u8(size) | u8(size + 1) << 8 | u8(size + 2) << 16 | uint32_t{u8(size + 3)} << 24;
  const int at = headerSize == bmp::kCoreInfoSize ? bmp::kCoreBitCountAt : bmp::kBitCountAt;
  return u8(at) | u8(at + 1) << 8;
}

// "png" or "bmp" when the file starts as one (formats Qt reads without a plug-in), else empty.
QByteArray BuiltInFormatOf(const QByteArray& head) {
  if (head.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8))) return "png";
  if (head.startsWith("BM")) return "bmp";
  return {};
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

// The most pixels a photograph can have: a true-colour section's pixel bytes (kMaxPixelBytes) at
// three bytes a pixel, about 358 megapixels (rows are padded to 4 bytes, so only widths divisible
// by 4 come that close).
constexpr int64_t kMaxPhotoPixels = kMaxPixelBytes / (kTrueColorBits / 8);
// Qt's readers refuse images whose decoded size passes their allocation limit (256 MB by default,
// which turns away photographs from about 33 megapixels on). The limit is raised so that the
// largest photograph decodes even in Qt's widest format for it (8 bytes a pixel, for files with 16
// bits per channel); in megabytes, as Qt counts it.
constexpr int kReaderLimitMb = static_cast<int>((kMaxPhotoPixels * 8 + (1 << 20) - 1) >> 20);
constexpr int kQtDefaultReaderLimitMb = 256;

// The limit is one for the whole process: only Qt's default is raised. A limit the program set
// itself (a fuzz target keeps it small, so that it explores files rather than allocations) or one
// the user gave Qt through QT_IMAGEIO_MAXALLOC is kept.
void RaiseReaderLimit() {
  static const bool raised = [] {
    if (QImageReader::allocationLimit() == kQtDefaultReaderLimitMb) QImageReader::setAllocationLimit(kReaderLimitMb);
    return true;
  }();
  (void)raised;
}

// The same limit for the JPEG decoder, in bytes; 0 for none.
int64_t ReaderLimitBytes() { return int64_t{QImageReader::allocationLimit()} << 20; }

// The warnings of Qt's JPEG reader, for one read on this thread: the end of the data coming before
// the picture's is noted, everything else goes on to the handler that was there before. A handler
// is one for the whole process, so one read at a time puts it in place.
constexpr char kQtJpegCategory[] = "qt.gui.imageio.jpeg";
std::mutex g_noteLock;
QtMessageHandler g_before = nullptr;
thread_local ImageLoadReport* t_noting = nullptr;

void NoteQtWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (t_noting != nullptr && context.category != nullptr && std::strcmp(context.category, kQtJpegCategory) == 0 &&
      message.contains(QLatin1String("premature end"), Qt::CaseInsensitive)) {
    t_noting->cutShort = true;
    return;
  }
  if (g_before != nullptr) g_before(type, context, message);
}

QImage ReadNoting(QImageReader& reader, ImageLoadReport& report) {
  const std::lock_guard hold(g_noteLock);
  t_noting = &report;
  g_before = qInstallMessageHandler(NoteQtWarnings);
  QImage image = reader.read();
  qInstallMessageHandler(g_before);
  t_noting = nullptr;
  return image;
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

bool MatchesPattern(const Encoder& encoder, std::string_view ext) {
  std::string_view rest = encoder.patterns;
  while (!rest.empty()) {
    const size_t cut = rest.find(';');
    const std::string_view pattern = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    if (!pattern.empty() && SameIgnoringCase(Extension(pattern), ext)) return true;
  }
  return false;
}

// BMP and PNG are written by Qt itself; the others need a plug-in, and asking which plug-ins there
// are loads every one of them, so it is asked only for those.
bool BuiltIntoQt(const char* format) { return std::strcmp(format, "bmp") == 0 || std::strcmp(format, "png") == 0; }

const char* EncoderFor(std::string_view fileName) {
  const std::string_view ext = Extension(fileName);
  if (ext.empty()) return nullptr;
  for (const Encoder& encoder : kEncoders) {
    if (!MatchesPattern(encoder, ext)) continue;
    if (BuiltIntoQt(encoder.format) || QImageWriter::supportedImageFormats().contains(QByteArray(encoder.format)))
      return encoder.format;
  }
  return nullptr;
}

void PutLe(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 24-bit section written as Qt's BMP writer writes it (a 40-byte info header, the resolution of a
// new QImage, the bottom row first, rows padded with zeros), straight from the section's rows.
bool WriteTrueColourBmp(const DibSection& s, const char* fileName) {
  const int64_t rows = s.headerHeight < 0 ? -int64_t{s.headerHeight} : s.headerHeight;
  const int64_t stride = DibStride(s.width, 24);
  const int64_t pixelBytes = stride * rows;
  if (pixelBytes + bmp::kInfoEnd > UINT32_MAX) return false;
  // What the image handed to Qt's writer would carry: the screen's resolution, or Qt's default.
  const QImage fresh(1, 1, QImage::Format_BGR888);
  uint8_t head[bmp::kInfoEnd] = {'B', 'M'};
  PutLe(head + 2, static_cast<uint32_t>(pixelBytes + bmp::kInfoEnd), 4);
  PutLe(head + bmp::kPixelOffsetAt, bmp::kInfoEnd, 4);
  PutLe(head + bmp::kInfoSizeAt, bmp::kInfoEnd - bmp::kInfoSizeAt, 4);
  PutLe(head + bmp::kWidthAt, static_cast<uint32_t>(s.width), 4);
  PutLe(head + bmp::kHeightAt, static_cast<uint32_t>(rows), 4);
  PutLe(head + bmp::kHeightAt + 4, 1, 2);  // planes
  PutLe(head + bmp::kBitCountAt, 24, 2);
  PutLe(head + bmp::kCompressionAt + 4, static_cast<uint32_t>(pixelBytes), 4);
  PutLe(head + bmp::kCompressionAt + 8, static_cast<uint32_t>(fresh.dotsPerMeterX()), 4);
  PutLe(head + bmp::kCompressionAt + 12, static_cast<uint32_t>(fresh.dotsPerMeterY()), 4);

  QFile file(QFile::decodeName(fileName));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  bool written = file.write(reinterpret_cast<const char*>(head), sizeof head) == sizeof head;
  const int64_t used = int64_t{s.width} * 3;
  const char padding[4] = {};
  // Bottom row first: memory order for a bottom-up section, reversed for a top-down one.
  for (int64_t i = 0; written && i < rows; ++i) {
    const int64_t memRow = s.headerHeight > 0 ? i : rows - 1 - i;
    const char* row = reinterpret_cast<const char*>(s.pixels.get() + memRow * s.stride);
    written = file.write(row, used) == used && file.write(padding, stride - used) == stride - used;
  }
  return written && file.flush();
}

}  // namespace

HRESULT DibImage::Load(const char* fileName) {
  ImageLoadReport report;
  return Load(fileName, report);
}

HRESULT DibImage::Load(const char* fileName, ImageLoadReport& report) {
  report = ImageLoadReport{};
  if (fileName == nullptr || m_bitmap != nullptr) return E_FAIL;
  // Opened once, as a regular file only, for both readers: neither is ever given a FIFO to wait on.
  std::string openError;
  const FileDescriptor file = OpenRegularFile(fileName, openError);
  if (!file.valid()) return E_FAIL;
  RaiseReaderLimit();
  BitmapHandle decoded = nullptr;
  switch (LoadColourJpeg(file.get(), ReaderLimitBytes(), &decoded, report)) {
    case JpegLoad::kLoaded: Attach(decoded); return S_OK;
    case JpegLoad::kTooLarge: return E_OUTOFMEMORY;
    case JpegLoad::kNoMemory: return E_FAIL;
    case JpegLoad::kNotTaken: break;
  }
  report = ImageLoadReport{};
  QFile device;
  if (::lseek(file.get(), 0, SEEK_SET) != 0 ||
      !device.open(file.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
    return E_FAIL;
  // The first bytes, as many as the checks below look at (fewer for a shorter file).
  const QByteArray head = device.peek(bmp::kBitCountAt + 2);
  const QByteArray format = BuiltInFormatOf(head);
  QImageReader reader(&device, format);
  // The content decides: Qt would read a ".dib" name as a headerless bitmap. For a format Qt reads
  // itself the content has already decided, and Qt need not load every plug-in to ask them.
  if (format.isEmpty())
    reader.setDecideFormatFromContent(true);
  else
    reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(false);
  // The header tells the size: a photograph the engine cannot hold is refused before decoding.
  const QSize size = reader.size();
  if (size.isValid() && !FitsDibSection(size.width(), size.height(), kTrueColorBits)) return E_OUTOFMEMORY;
  // Only Qt's JPEG reader says a file is cut short, and only a format Qt decides itself can be one:
  // a PNG or BMP is read without holding the one handler, so parallel loads go on side by side.
  QImage image = format.isEmpty() ? ReadNoting(reader, report) : reader.read();
  if (image.isNull()) return E_FAIL;

  const int depth = ChooseDepth(image, BmpBitCount(head));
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
  if (std::strcmp(format, "bmp") == 0 && m_bitsPerPixel == kTrueColorBits)
    return WriteTrueColourBmp(*m_bitmap, fileName) ? S_OK : E_FAIL;
  const QImage image = DisplayedImage(*m_bitmap);
  if (image.isNull()) return E_FAIL;
  QImageWriter writer(QFile::decodeName(fileName), QByteArray(format));
  return writer.write(image) ? S_OK : E_FAIL;
}

}  // namespace orvane
