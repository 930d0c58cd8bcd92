/*
 * Runs DibImage's Load and Save against real files in a folder that the fixture makes for each
 * test and removes afterwards. Valid BMP input comes from a small writer that fixes each stored
 * byte, and Qt's image classes supply pictures to encode. DisplayedRow reads loaded rows back from
 * the top down, whatever their order in memory. Lossless pictures are compared exactly, while JPEG
 * pictures are held to tolerances or to the pixels Qt's own reader gives. Load needs an empty
 * image, and a failed load leaves it empty.
 */
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/dib_image.h"
#include "tests/support/declared_jpeg.h"
#include "tests/support/fifo.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

class ImageFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process and test: ctest runs the tests in parallel processes.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Names of parameterised tests contain slashes, as in "Names/SaveTest.FormatByExtension/Jpg".
    // Left in, they would make nested folders, of which TearDown would remove only the innermost.
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir = fs::temp_directory_path() / ("orvane_image_files_" + std::to_string(getpid()) + "_" + name);
    fs::create_directories(dir);
  }
  // gtest runs this after a failed ASSERT as well, so a test that stops early leaves no folder
  // behind.
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  fs::path dir;
};

// Appends the low 16 bits, low byte first, as BMP headers store numbers. Put32 builds on it, low
// half first: 0x01020304 becomes 04 03 02 01.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A BMP with a 40-byte header; rows are given top row first, already packed, without padding.
void WriteBmp(const std::string& path, int width, int bits, const std::vector<std::vector<uint8_t>>& rows,
              const std::vector<QRgb>& palette) {
  // Rows are rounded up to whole 32-bit words: 5 pixels of 4 bits are 20 bits, (20 + 31) / 32 = 1
  // word, so 4 bytes. Pixels start after both headers and the palette, which for 16 entries is 54
  // + 64 = 118.
  const uint32_t stride = ((width * bits + 31) / 32) * 4;
  const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
  std::vector<uint8_t> out = {'B', 'M'};
  Put32(out, offset + stride * static_cast<uint32_t>(rows.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  // A positive height declares the rows bottom-up, which is why the loop at the end writes them in
  // reverse. The header fields must stay in this order and at these widths, since readers find
  // them by position.
  Put32(out, static_cast<uint32_t>(rows.size()));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bits));
  Put32(out, 0);
  Put32(out, stride * static_cast<uint32_t>(rows.size()));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, static_cast<uint32_t>(palette.size()));
  Put32(out, 0);
  for (QRgb c : palette) {
    out.push_back(static_cast<uint8_t>(qBlue(c)));
    out.push_back(static_cast<uint8_t>(qGreen(c)));
    out.push_back(static_cast<uint8_t>(qRed(c)));
    out.push_back(0);
  }
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    std::vector<uint8_t> line = *row;
    // Adds the zero padding that callers leave out. A row longer than the stride would be cut
    // here, so each row must hold no more bytes than the width and depth call for.
    line.resize(stride, 0);
    out.insert(out.end(), line.begin(), line.end());
  }
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // caller loads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), out.size());
}

// Copies the first bytes of displayed row y. The signed pitch makes this work for both row orders:
// in a bottom-up image it steps back through memory from the last stored row. The image must not
// be empty, and y and bytes must stay within it.
std::vector<uint8_t> DisplayedRow(const DibImage& image, int y, int bytes) {
  const uint8_t* p = image.Bits() + static_cast<int64_t>(y) * image.Pitch();
  return std::vector<uint8_t>(p, p + bytes);
}

TEST_F(ImageFilesTest, TrueColourBmpLoadsAs24BitsTopRowFirst) {
  // 2 x 2: top row blue, green; bottom row red, white (stored blue, green, red).
  WriteBmp(Path("a.bmp"), 2, 24, {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 255, 255, 255}}, {});
  DibImage image;
  ASSERT_EQ(image.Load(Path("a.bmp").c_str()), S_OK);
  EXPECT_EQ(image.BitsPerPixel(), 24);
  EXPECT_LT(image.Pitch(), 0);  // bottom-up
  EXPECT_EQ(DisplayedRow(image, 0, 6), (std::vector<uint8_t>{255, 0, 0, 0, 255, 0}));
  EXPECT_EQ(DisplayedRow(image, 1, 6), (std::vector<uint8_t>{0, 0, 255, 255, 255, 255}));
}

// The name becomes the test's suffix, so it has to be unique and made of characters gtest accepts.
// The 16-bit pixel is stored low byte first: 0x41, 0x0C is 0x0C41 = 3 * 1024 + 2 * 32 + 1, that is
// red 3, green 2, blue 1. The 32-bit case leaves the fourth byte uncompared.
struct TrueColourCase {
  const char* name;
  int bits;
  std::vector<uint8_t> pixel;  // one pixel as stored in the file
  std::vector<uint8_t> loaded;  // its first bytes in the loaded image
};

class TrueColourLoadTest : public ImageFilesTest, public ::testing::WithParamInterface<TrueColourCase> {};

TEST_P(TrueColourLoadTest, BmpKeepsItsDepth) {
  const TrueColourCase& c = GetParam();
  WriteBmp(Path("t.bmp"), 1, c.bits, {c.pixel}, {});
  DibImage image;
  ASSERT_EQ(image.Load(Path("t.bmp").c_str()), S_OK);
  EXPECT_EQ(image.BitsPerPixel(), c.bits);
  EXPECT_EQ(DisplayedRow(image, 0, static_cast<int>(c.loaded.size())), c.loaded);
}

INSTANTIATE_TEST_SUITE_P(Depths, TrueColourLoadTest,
                         ::testing::Values(TrueColourCase{"TwentyFour", 24, {10, 20, 30}, {10, 20, 30}},
                                           TrueColourCase{"ThirtyTwo", 32, {10, 20, 30, 0}, {10, 20, 30}},
                                           // 5-5-5: blue 1, green 2, red 3 (scaled to 8 bits and back)
                                           TrueColourCase{"Sixteen", 16, {0x41, 0x0C}, {0x41, 0x0C}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageFilesTest, GreyJpegLoadsAsEightBitsWithAGreyPalette) {
  QImage grey(8, 8, QImage::Format_Grayscale8);
  grey.fill(200);
  ASSERT_TRUE(grey.save(QString::fromStdString(Path("g.jpg")), "JPEG", 100));
  DibImage image;
  ASSERT_EQ(image.Load(Path("g.jpg").c_str()), S_OK);
  EXPECT_EQ(image.BitsPerPixel(), 8);
  const uint8_t index = image.Bits()[0];
  // JPEG is lossy, so the value may be off by 2. The palette checks below use the index actually
  // loaded and expect its entry to be that same grey level.
  EXPECT_NEAR(index, 200, 2);
  RgbQuad entry;
  ASSERT_EQ(image.GetColorTable(index, 1, &entry), 1u);
  EXPECT_EQ(entry.red, index);
  EXPECT_EQ(entry.blue, index);
}

// The rows are 5 pixels wide, so rowBytes is 5, 3 or 1 for 8, 4 or 1 bits. In the 4-bit case,
// 0x01, 0x2F, 0xE0 holds the indices 0, 1, 2, 15, 14 and a spare half byte.
struct PaletteCase {
  const char* name;
  int bits;
  std::vector<std::vector<uint8_t>> rows;  // packed indices, top row first
  std::vector<QRgb> palette;
  int rowBytes;
};

class PaletteLoadTest : public ImageFilesTest, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(PaletteLoadTest, KeepsDepthIndicesAndPalette) {
  const PaletteCase& c = GetParam();
  WriteBmp(Path("p.bmp"), 5, c.bits, c.rows, c.palette);
  DibImage image;
  ASSERT_EQ(image.Load(Path("p.bmp").c_str()), S_OK);
  EXPECT_EQ(image.BitsPerPixel(), c.bits);
  EXPECT_EQ(image.Width(), 5);
  for (size_t y = 0; y < c.rows.size(); ++y) {
    // Pad bits past the last pixel are not compared.
    std::vector<uint8_t> got = DisplayedRow(image, static_cast<int>(y), c.rowBytes);
    std::vector<uint8_t> want = c.rows[y];
    const int usedBits = 5 * c.bits;
    if (usedBits % 8 != 0) {
      // Keeps the bits of the last byte that belong to pixels, counted from the high end. At 4
      // bits, 20 used bits leave 4, so the mask is 0xF0; at 1 bit, 5 used bits give 0xF8.
      const uint8_t keep = static_cast<uint8_t>(0xFF << (8 - usedBits % 8));
      got.back() &= keep;
      want.back() &= keep;
    }
    EXPECT_EQ(got, want) << y;
  }
  RgbQuad table[256];
  const uint32_t n = image.GetColorTable(0, 256, table);
  // The loaded table may hold more entries than the file's palette; only those from the file are
  // compared.
  ASSERT_GE(n, c.palette.size());
  for (size_t i = 0; i < c.palette.size(); ++i) {
    EXPECT_EQ(table[i].red, qRed(c.palette[i])) << i;
    EXPECT_EQ(table[i].green, qGreen(c.palette[i])) << i;
    EXPECT_EQ(table[i].blue, qBlue(c.palette[i])) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Depths, PaletteLoadTest,
    ::testing::Values(
        // Two entries of the same colour: indices must survive, not be re-matched by colour.
        PaletteCase{"EightBit", 8, {{0, 1, 2, 3, 1}, {3, 3, 0, 2, 2}},
                    {qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(0, 255, 0), qRgb(10, 20, 30)}, 5},
        PaletteCase{"FourBit", 4, {{0x01, 0x2F, 0xE0}, {0xF0, 0x00, 0x10}},
                    {qRgb(0, 0, 0), qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(10, 11, 12), qRgb(13, 14, 15),
                     qRgb(16, 17, 18), qRgb(19, 20, 21), qRgb(22, 23, 24), qRgb(25, 26, 27), qRgb(28, 29, 30),
                     qRgb(31, 32, 33), qRgb(34, 35, 36), qRgb(37, 38, 39), qRgb(40, 41, 42), qRgb(250, 0, 0)},
                    3},
        PaletteCase{"OneBit", 1, {{0xA8}, {0x50}}, {qRgb(255, 255, 0), qRgb(0, 0, 128)}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageFilesTest, ImageWithAlphaLoadsAs32Bits) {
  QImage argb(3, 2, QImage::Format_ARGB32);
  argb.fill(qRgba(10, 20, 30, 128));
  argb.setPixel(0, 0, qRgba(200, 100, 50, 255));
  ASSERT_TRUE(argb.save(QString::fromStdString(Path("alpha.png")), "PNG"));
  DibImage image;
  ASSERT_EQ(image.Load(Path("alpha.png").c_str()), S_OK);
  EXPECT_EQ(image.BitsPerPixel(), 32);
  // Pixels are stored blue, green, red, alpha, with the colours not multiplied by alpha: the
  // second pixel keeps 30, 20, 10 at alpha 128, where multiplied values would be about 15, 10, 5.
  EXPECT_EQ(DisplayedRow(image, 0, 8), (std::vector<uint8_t>{50, 100, 200, 255, 30, 20, 10, 128}));
}

// The picture has 16 bits per channel and no alpha, and still loads at 32 bits rather than 24. The
// fourth byte is not compared.
TEST_F(ImageFilesTest, WideChannelsLoadAs32Bits) {
  QImage wide(2, 2, QImage::Format_RGBX64);
  wide.fill(QColor(40, 80, 120));
  ASSERT_TRUE(wide.save(QString::fromStdString(Path("wide.png")), "PNG"));
  DibImage image;
  ASSERT_EQ(image.Load(Path("wide.png").c_str()), S_OK);
  EXPECT_EQ(image.BitsPerPixel(), 32);
  EXPECT_EQ(DisplayedRow(image, 1, 3), (std::vector<uint8_t>{120, 80, 40}));
}

TEST_F(ImageFilesTest, ColourJpegLoadsAs24Bits) {
  QImage colour(16, 8, QImage::Format_RGB32);
  colour.fill(QColor(200, 40, 40));
  for (int x = 0; x < 16; ++x)
    for (int y = 4; y < 8; ++y) colour.setPixel(x, y, qRgb(40, 40, 200));
  ASSERT_TRUE(colour.save(QString::fromStdString(Path("c.jpg")), "JPEG", 95));
  DibImage image;
  ASSERT_EQ(image.Load(Path("c.jpg").c_str()), S_OK);
  EXPECT_EQ(image.BitsPerPixel(), 24);
  EXPECT_EQ(image.Width(), 16);
  EXPECT_EQ(image.Height(), 8);
  // Rows 0 and 7 lie farthest from the colour change between rows 3 and 4. The wide limits below
  // allow for JPEG loss and still tell red and blue apart, so swapped channels or rows would fail.
  const std::vector<uint8_t> top = DisplayedRow(image, 0, 3);     // reddish
  const std::vector<uint8_t> bottom = DisplayedRow(image, 7, 3);  // bluish
  EXPECT_GT(top[2], 150);
  EXPECT_LT(top[0], 90);
  EXPECT_GT(bottom[0], 150);
  EXPECT_LT(bottom[2], 90);
}

// Colour JPEG files are decoded without Qt's reader: the pixels must be the ones Qt's reader gives,
// for every way a JPEG is written and for a file cut short or trailed by stray bytes.
struct JpegCase {
  const char* name;
  int quality;
  bool progressive;
  qsizetype keptBytes;  // 0: the whole file
  bool trailingBytes;
};

// gtest prints parameters through this overload, which it finds in the namespace of JpegCase.
// Without it the struct would be printed as raw bytes, pointer value included.
void PrintTo(const JpegCase& c, std::ostream* os) { *os << c.name; }

class ColourJpegTest : public ImageFilesTest, public ::testing::WithParamInterface<JpegCase> {};

TEST_P(ColourJpegTest, PixelsAreThoseOfQtsReader) {
  const JpegCase& c = GetParam();
  QImage picture(37, 23, QImage::Format_RGB32);  // odd sizes: partial blocks and chroma pairs
  // A fixed seed gives the same picture on each run, and the unsigned arithmetic wraps without
  // undefined behaviour. The noise also keeps the compressed data long, which the cut cases depend
  // on.
  uint32_t noise = 12345;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      noise = noise * 1103515245u + 12345u;
      picture.setPixel(x, y, qRgb((x * 7 + (noise >> 24)) & 0xFF, (y * 11) & 0xFF, (noise >> 16) & 0xFF));
    }
  QByteArray bytes;
  {
    // The inner block ends the writer and the buffer before the byte array they write into is
    // changed below.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(c.quality);
    writer.setProgressiveScanWrite(c.progressive);
    ASSERT_TRUE(writer.write(picture));
  }
  // Truncating past the end does nothing, so the encoded picture has to be longer than 900 and 700
  // bytes for the two cut cases to lose anything.
  if (c.keptBytes > 0) bytes.truncate(c.keptBytes);
  if (c.trailingBytes) bytes.append("stray bytes after the picture");
  const std::string path = Path("c.jpg");
  {
    // The file is closed at the end of this block, so both readers see all of its bytes.
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // BGR888 has the byte order of a 24-bit DibImage row, so rows can be compared directly. For a
  // cut file this is whatever Qt's reader makes of the remaining data.
  const QImage expected = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_BGR888);
  ASSERT_FALSE(expected.isNull());
  DibImage image;
  ImageLoadReport report;
  ASSERT_EQ(image.Load(path.c_str(), report), S_OK);
  // Stray bytes after a complete picture must not count as a file cut short.
  EXPECT_EQ(report.cutShort, c.keptBytes > 0);
  ASSERT_EQ(image.BitsPerPixel(), 24);
  ASSERT_EQ(image.Width(), expected.width());
  ASSERT_EQ(image.Height(), expected.height());
  for (int y = 0; y < expected.height(); ++y) {
    const uint8_t* row = expected.constScanLine(y);
    // Compares 37 * 3 = 111 bytes of each row and leaves out the padding byte.
    ASSERT_EQ(DisplayedRow(image, y, expected.width() * 3), std::vector<uint8_t>(row, row + expected.width() * 3))
        << "row " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ColourJpegTest,
                         ::testing::Values(JpegCase{"Baseline", 75, false, 0, false},
                                           JpegCase{"FullQuality", 100, false, 0, false},
                                           JpegCase{"Progressive", 90, true, 0, false},
                                           JpegCase{"CutShort", 75, false, 900, false},
                                           JpegCase{"ProgressiveCutShort", 75, true, 700, false},
                                           JpegCase{"StrayBytesAfter", 60, false, 0, true}),
                         [](const ::testing::TestParamInfo<JpegCase>& info) { return std::string(info.param.name); });

// A JPEG the decoder leaves to Qt's reader (grey here) is reported cut short by that reader too,
// whatever handler the program has for Qt's messages, and that handler gets the others.
TEST_F(ImageFilesTest, CutShortThroughQtsReaderIsReportedToo) {
  QImage grey(120, 90, QImage::Format_Grayscale8);
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) grey.scanLine(y)[x] = static_cast<uchar>((x * 5 + y * 3) & 0xFF);
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "jpeg").write(grey));
  }
  std::ofstream(Path("whole.jpg"), std::ios::binary).write(bytes.constData(), bytes.size());
  std::ofstream(Path("cut.jpg"), std::ios::binary).write(bytes.constData(), bytes.size() / 3);
  // Static, because a lambda that converts to the plain function pointer Qt wants cannot capture a
  // local variable.
  static int othersSeen = 0;
  const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {
    ++othersSeen;
  });
  for (const auto& [name, cut] : {std::pair{"whole.jpg", false}, std::pair{"cut.jpg", true}}) {
    DibImage image;
    ImageLoadReport report;
    ASSERT_EQ(image.Load(Path(name).c_str(), report), S_OK) << name;
    EXPECT_EQ(image.BitsPerPixel(), 8) << name;
    EXPECT_EQ(report.cutShort, cut) << name;
  }
  qWarning("a message of the program's own");
  qInstallMessageHandler(before);
  // Exactly one: the program's own warning arrives, and the loads above, the cut file's included,
  // pass no message to this handler.
  EXPECT_EQ(othersSeen, 1);
}

// One image serves all three attempts. The last check shows that it is still empty afterwards, so
// no failed load left a bitmap behind.
TEST_F(ImageFilesTest, UnreadableFilesFail) {
  std::ofstream(Path("text.bmp")) << "this is not an image\n";
  DibImage image;
  EXPECT_EQ(image.Load(Path("text.bmp").c_str()), E_FAIL);
  EXPECT_EQ(image.Load(Path("missing.jpg").c_str()), E_FAIL);
  EXPECT_EQ(image.Load(nullptr), E_FAIL);
  EXPECT_EQ(image.Bitmap(), nullptr);
}

// Neither reader is given a FIFO: it would wait for a writer for ever (the face pane's window
// froze on one).
TEST_F(ImageFilesTest, AFifoIsRefusedWithoutWaiting) {
  // The refusal must hold for each of these extensions, whichever decoder the file would otherwise
  // go to.
  for (const char* name : {"photo.jpg", "photo.bmp", "photo.png"}) {
    const std::string fifo = testing::MakeFifo(Path(name));
    DibImage image;
    EXPECT_EQ(testing::WithoutWaitingOn(fifo, [&] { return image.Load(fifo.c_str()); }), E_FAIL) << name;
    EXPECT_EQ(image.Bitmap(), nullptr);
  }
}

// Returns void because the ASSERT macros need it. A failed ASSERT ends only this helper, and the
// calling test goes on.
void WriteJpegDeclaring(const std::string& path, uint16_t width, uint16_t height) {
  const QByteArray bytes = testing::JpegDeclaring(width, height);
  ASSERT_FALSE(bytes.isEmpty());
  std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

TEST_F(ImageFilesTest, PhotographLargerThanASectionIsRefusedBeforeDecoding) {
  // 357,912,000 pixels, but its rows padded to 4 bytes take 1,073,760,000 bytes.
  for (const auto [width, height] : {std::pair{20000, 20000}, std::pair{29826, 12000}}) {
    WriteJpegDeclaring(Path("huge.jpg"), static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    DibImage image;
    // Too large is told apart from unreadable, which is E_FAIL. 20000 x 20000 needs 1,200,000,000
    // bytes even without padding. 29826 x 12000 would fit at 1,073,736,000 bytes unpadded and
    // passes 2^30 only through the 2 padding bytes in each row.
    EXPECT_EQ(image.Load(Path("huge.jpg").c_str()), E_OUTOFMEMORY) << width << " x " << height;
    EXPECT_EQ(image.Bitmap(), nullptr);
  }
}

// Above Qt's default reader limit (256 MB, from about 33 megapixels on): such photographs load.
TEST_F(ImageFilesTest, PhotographOverQtsDefaultLimitLoads) {
  constexpr int kWidth = 7000, kHeight = 5000;
  {
    // The block frees this picture, about 140 MB at 4 bytes per pixel, before the load needs
    // memory of its own.
    QImage photo(kWidth, kHeight, QImage::Format_RGB32);
    photo.fill(qRgb(100, 100, 100));
    QImageWriter writer(QString::fromStdString(Path("big.jpg")), "jpeg");
    writer.setQuality(10);
    ASSERT_TRUE(writer.write(photo));
  }
  DibImage image;
  ASSERT_EQ(image.Load(Path("big.jpg").c_str()), S_OK);
  EXPECT_EQ(image.Width(), kWidth);
  EXPECT_EQ(image.Height(), kHeight);
  // The bottom right pixel, the last one in displayed order, shows that the picture was decoded to
  // its end. The tolerance of 3 allows for the low JPEG quality.
  const uint8_t* last = image.Bits() + static_cast<int64_t>(kHeight - 1) * image.Pitch() + (kWidth - 1) * 3;
  EXPECT_NEAR(last[0], 100, 3);
  EXPECT_NEAR(last[2], 100, 3);
}

// Load on an image that already has a bitmap fails and leaves that bitmap alone: the depth is
// still 8, not the file's 24.
TEST_F(ImageFilesTest, LoadNeedsAnEmptyImage) {
  WriteBmp(Path("a.bmp"), 1, 24, {{1, 2, 3}}, {});
  DibImage image;
  ASSERT_TRUE(image.Create(4, 4, 8));
  EXPECT_EQ(image.Load(Path("a.bmp").c_str()), E_FAIL);
  EXPECT_EQ(image.BitsPerPixel(), 8);
}

// Reads up to n bytes. Shrinking to the count actually read keeps a short or missing file from
// being returned padded with zeros.
std::string Head(const std::string& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string head(n, '\0');
  in.read(head.data(), static_cast<std::streamsize>(n));
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

// The magic is what the written file must start with: FF D8 for JPEG, BM for BMP. The extension is
// matched without regard to case, and a dot in a folder name does not count as one.
struct SaveCase {
  const char* name;
  const char* file;
  bool ok;
  const char* magic;  // expected first bytes when ok
};

class SaveTest : public ImageFilesTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, FormatByExtension) {
  const SaveCase& c = GetParam();
  DibImage image;
  ASSERT_TRUE(image.Create(8, 6, 24));
  image.Bits()[2] = 255;
  const std::string path = Path(c.file);
  EXPECT_EQ(image.Save(path.c_str()), c.ok ? S_OK : E_FAIL);
  if (!c.ok) {
    // A refused name must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(path));
    return;
  }
  EXPECT_EQ(Head(path, 2), std::string(c.magic));
  DibImage back;
  ASSERT_EQ(back.Load(path.c_str()), S_OK);
  EXPECT_EQ(back.Width(), 8);
  EXPECT_EQ(back.Height(), 6);
}

INSTANTIATE_TEST_SUITE_P(Names, SaveTest,
                         ::testing::Values(SaveCase{"Jpg", "out.jpg", true, "\xFF\xD8"},
                                           SaveCase{"JpgUpper", "OUT.JPG", true, "\xFF\xD8"},
                                           SaveCase{"Jpeg", "out.Jpeg", true, "\xFF\xD8"},
                                           SaveCase{"Bmp", "out.bmp", true, "BM"},
                                           SaveCase{"BmpUpper", "out.BMP", true, "BM"},
                                           SaveCase{"Dib", "out.dib", true, "BM"},
                                           SaveCase{"NoExtension", "out", false, ""},
                                           SaveCase{"DotInFolderOnly", "a.b/out", false, ""},
                                           SaveCase{"Unknown", "out.xyz", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads the whole file; the default-constructed iterator marks the end. A missing file gives an
// empty string, and two of those compare equal, so the test below asserts both writes before
// comparing.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// True-colour BMP files are written from the section's rows: the bytes of Qt's own BMP writer, for
// widths with and without row padding and both row orders.
TEST_F(ImageFilesTest, TrueColourBmpHasTheBytesOfQtsWriter) {
  // Widths 5 and 13 give rows of 15 and 39 bytes, each padded by one, while 8 gives 24 with no
  // padding. The negative height covers rows stored top first.
  for (const auto& [width, height] : {std::pair{5, 3}, std::pair{8, -4}, std::pair{13, 7}}) {
    DibImage image;
    ASSERT_TRUE(image.Create(width, height, 24));
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < width * 3; ++x)
        image.Bits()[static_cast<int64_t>(y) * image.Pitch() + x] = static_cast<uint8_t>(x * 37 + y * 11);
    ASSERT_EQ(image.Save(Path("ours.bmp").c_str()), S_OK);
    // Rebuilds the picture for Qt row by row, since the section's rows may run backwards in
    // memory. Only the pixel bytes are copied, as each side has its own padding.
    QImage displayed(width, image.Height(), QImage::Format_BGR888);
    for (int y = 0; y < image.Height(); ++y)
      std::memcpy(displayed.scanLine(y), image.Bits() + static_cast<int64_t>(y) * image.Pitch(),
                  static_cast<size_t>(width) * 3);
    ASSERT_TRUE(QImageWriter(QString::fromStdString(Path("qt.bmp")), "bmp").write(displayed));
    EXPECT_EQ(Bytes(Path("ours.bmp")), Bytes(Path("qt.bmp"))) << width << " x " << height;
  }
}

// The old text file is replaced by a picture that loads, and saving leaves the pixels as they
// were. The index 1 comes back as an index at 8 bits, not turned into a true-colour pixel. Saving
// an empty image fails.
TEST_F(ImageFilesTest, SaveReplacesAFileAndKeepsTheImage) {
  DibImage image;
  ASSERT_TRUE(image.Create(3, 3, 8));
  const RgbQuad grey[2] = {{0, 0, 0, 0}, {90, 90, 90, 0}};
  image.SetColorTable(0, 2, grey);
  image.Bits()[1] = 1;
  std::ofstream(Path("x.bmp")) << "old";
  ASSERT_EQ(image.Save(Path("x.bmp").c_str()), S_OK);
  EXPECT_EQ(image.Bits()[1], 1);
  DibImage back;
  ASSERT_EQ(back.Load(Path("x.bmp").c_str()), S_OK);
  EXPECT_EQ(back.BitsPerPixel(), 8);
  EXPECT_EQ(back.Bits()[1], 1);
  DibImage empty;
  EXPECT_EQ(empty.Save(Path("y.bmp").c_str()), E_FAIL);
}

}  // namespace
}  // namespace orvane
