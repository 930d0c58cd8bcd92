// The `orvane detect` output contract, run as a user would run it.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/declared_jpeg.h"

namespace {

// Runs the built orvane binary through a shell and compares its exit code, output text and written
// files with fixed expectations. Each test makes its own inputs in the system's temporary folder,
// under names no other test here uses, hands RunOrvane one argument string and checks the
// CommandRun it returns. The pipe carries stdout alone, so a test that wants stderr redirects it
// inside that string. Refusals are expected to exit with 1 and analysed pictures with 0, except
// where the images cannot be saved.
struct CommandRun {
  int exitCode;
  std::string out;
};

// A run that waits for ever (on a FIFO, say) is ended: a safety net, not a measure of time.
CommandRun RunOrvane(const std::string& args) {
  // The shell parses args, which is what lets callers add redirections; paths go in unquoted, so
  // they must hold no spaces. A run that timeout ends exits with 124, which no test expects, so a
  // hang shows up as a failure.
  const std::string command = "timeout 300 " + std::string(ORVANE_BIN) + " " + args;
  // -1 lies outside the 0 to 255 of real exit codes, so a popen that fails cannot pass for a
  // finished run.
  CommandRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
  // The loop above has read to the end of the output, so the child cannot be stuck on a full pipe
  // while pclose waits for it.
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Appends x with its lowest byte first, the order BMP headers use: 3654 (0x0E46) becomes 46 0E 00
// 00.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A bottom-up BMP of one grey value; 8-bit files get a grey palette.
std::string WriteBmp(const std::string& name, int width, int height, int bits, uint8_t value) {
  // BMP rows are padded to whole 4-byte units: 40 pixels of 24 bits are 960 bits, (960 + 31) / 32
  // = 30 units, so 120 bytes.
  const uint32_t stride = ((width * bits + 31) / 32) * 4;
  const uint32_t palette = bits == 8 ? 1024 : 0;
  std::vector<uint8_t> f = {'B', 'M'};
  // The total file size: 14 bytes of file header and 40 of info header make the 54. A 40 x 30
  // picture of 24 bits gives 54 + 0 + 120 * 30 = 3654.
  Put32(f, 54 + palette + stride * height);
  Put32(f, 0);
  Put32(f, 54 + palette);
  Put32(f, 40);
  Put32(f, width);
  Put32(f, height);
  // Two 16-bit fields, low byte first: one colour plane, then the bits per pixel.
  f.push_back(1), f.push_back(0), f.push_back(static_cast<uint8_t>(bits)), f.push_back(0);
  // Zero means uncompressed in the first field, and for the colour count it means the full palette
  // of 256 that is written next.
  for (int i = 0; i < 6; ++i) Put32(f, 0);
  // Entry i is grey level i, so in an 8-bit file a pixel's index is also its brightness.
  for (uint32_t i = 0; i < palette / 4; ++i) f.insert(f.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
  for (int y = 0; y < height; ++y)
    for (uint32_t x = 0; x < stride; ++x) f.push_back(x < static_cast<uint32_t>(width * bits / 8) ? value : 0);
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // path reaches a command that reads the file.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), f.size());
  return path;
}

// Every pixel is the same dark grey, so there are no candidate regions, yet the 0% and 100%
// progress texts must both appear. The whole of stdout is compared, so key order, spacing and the
// final newline are part of the contract.
TEST(DetectCommand, PhotographWithoutSkinGivesNoRegionsAndEveryStatusText) {
  const std::string file = WriteBmp("orvane_detect_dark.bmp", 40, 30, 24, 20);
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "orvane_detect_out";
  std::filesystem::create_directories(out);
  const CommandRun run = RunOrvane("detect --out " + out.string() + " " + file);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "{\"width\":40,\"height\":30,\"regions\":[],\"faces\":[],\"marked\":0,\"status\":["
            "\"  进行图象预处理中...\",\"  正在0个候选肤色区域中检测人脸... (0%)\","
            "\"  正在0个候选肤色区域中检测人脸... (100%)\","
            "\"  人脸检测完毕，发现0个可能的人脸。(单击图象放大)\"]}\n");
  for (const char* name : {"result.bmp", "skin.bmp", "candidates.bmp"})
    EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
}

struct Refusal {
  std::string file;
  std::string message;  // the whole of stderr
};

// The pane's refusals; a file that cannot be loaded is named, so a script's log says which.
TEST(DetectCommand, RefusesWhatThePaneRefuses) {
  // A well-formed BMP that loads but has a palette, so its refusal is about the format and names
  // no file.
  const std::string palette = WriteBmp("orvane_detect_palette.bmp", 8, 8, 8, 7);
  const std::string junk = (std::filesystem::temp_directory_path() / "orvane_detect_junk.jpg").string();
  std::ofstream(junk) << "not an image";
  const std::string fifo = (std::filesystem::temp_directory_path() / "orvane_detect_fifo.jpg").string();
  // mkfifo fails if the path already exists, for instance after a run that stopped before the
  // removal at the end.
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A small JPEG whose header declares 29,826 x 12,000: fewer than 357,913,941 pixels, but its
  // padded rows take more than a section holds. Refused from the header, saying the limit.
  const QByteArray jpeg = orvane::testing::JpegDeclaring(29826, 12000);
  ASSERT_FALSE(jpeg.isEmpty());
  // A row takes 29,826 * 3 = 89,478 bytes, padded to 89,480; times 12,000 that is 1,073,760,000,
  // over the limit. Without padding it would be 1,073,736,000 and fit, so this case fails if the
  // check forgets the padding.
  const std::string huge = (std::filesystem::temp_directory_path() / "orvane_detect_huge.jpg").string();
  std::ofstream(huge, std::ios::binary).write(jpeg.constData(), jpeg.size());
  const Refusal refusals[] = {
      {palette, "Use TureColor(24Bit) image only\n"},
      {huge, "The image is too large: its pixels (3 bytes each, every row padded to a multiple of 4 bytes) would take "
             "more than 1,073,741,824 bytes (" + huge + ")\n"},
      {"/nonexistent/photo.jpg", "Failed to load the file! (/nonexistent/photo.jpg)\n"},
      {junk, "Failed to load the file! (" + junk + ")\n"},
      // Refused at once: nothing would ever be written to it.
      {fifo, "Failed to load the file! (" + fifo + ")\n"},
  };
  for (const Refusal& refusal : refusals) {
    // With both streams in one pipe, the exact comparison below also shows that a refusal prints
    // nothing on stdout.
    const CommandRun run = RunOrvane("detect " + refusal.file + " 2>&1");
    EXPECT_EQ(run.exitCode, 1) << refusal.file;
    EXPECT_EQ(run.out, refusal.message);
  }
  std::filesystem::remove(fifo);
}

// A JPEG cut short is analysed as the decoder gives it (grey where the file ended), and said on
// stderr; a whole one says nothing there.
TEST(DetectCommand, APhotographCutShortIsAnalysedAndSaid) {
  QImage picture(400, 300, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(QImageWriter(&buffer, "jpeg").write(picture));
  // Guarantees that the 2000 bytes kept below are less than a third of the file, so the cut copy
  // really lacks picture data.
  ASSERT_GT(bytes.size(), 6000);
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::string whole = (folder / "orvane_detect_whole.jpg").string();
  const std::string cut = (folder / "orvane_detect_cut.jpg").string();
  std::ofstream(whole, std::ios::binary).write(bytes.constData(), bytes.size());
  std::ofstream(cut, std::ios::binary).write(bytes.constData(), 2000);

  const CommandRun wholeRun = RunOrvane("detect " + whole + " 2>/dev/null");
  const CommandRun cutRun = RunOrvane("detect " + cut + " 2>/dev/null");
  // The order of the redirections matters: stderr is pointed at the pipe first, then stdout is
  // dropped. The other way round both would be lost.
  const CommandRun cutNote = RunOrvane("detect " + cut + " 2>&1 >/dev/null");
  const CommandRun wholeNote = RunOrvane("detect " + whole + " 2>&1 >/dev/null");
  EXPECT_EQ(cutRun.exitCode, 0);
  // rfind with position 0 tests for a prefix. The size must still be the full 400 x 300 from the
  // header, though part of the pixels is missing.
  EXPECT_EQ(cutRun.out.rfind("{\"width\":400,\"height\":300,", 0), 0u) << cutRun.out;
  EXPECT_EQ(cutNote.out, "orvane detect: " + cut + ": the file is cut short (the rest of the picture is filled in grey)\n");
  EXPECT_EQ(wholeRun.exitCode, 0);
  EXPECT_EQ(wholeNote.out, "");
  std::filesystem::remove(whole);
  std::filesystem::remove(cut);
}

TEST(DetectCommand, OutCreatesAMissingNestedFolder) {
  const std::string file = WriteBmp("orvane_detect_nested.bmp", 40, 30, 24, 20);
  const std::filesystem::path top = std::filesystem::temp_directory_path() / "orvane_detect_new";
  // Clears what an earlier run left, so that all three levels of the path have to be created by
  // the command.
  std::filesystem::remove_all(top);
  const std::filesystem::path out = top / "a" / "b";
  const CommandRun run = RunOrvane("detect --out " + out.string() + " " + file + " 2>&1");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // Each a 24-bit BMP of the photograph's size: 54 header bytes and 30 rows of 120.
  for (const char* name : {"result.bmp", "skin.bmp", "candidates.bmp"}) {
    // This has to be an ASSERT: file_size throws on a missing file, and stopping here gives a
    // readable failure instead.
    ASSERT_TRUE(std::filesystem::exists(out / name)) << name;
    EXPECT_EQ(std::filesystem::file_size(out / name), 54u + 30u * 120u) << name;
  }
  std::filesystem::remove_all(top);
}

// The parent of the requested folder is a regular file, so the folder cannot be made. The report
// must still come out on stdout, and only the exit code and stderr tell of the failure.
TEST(DetectCommand, OutThatCannotBeAFolderFailsAfterTheReport) {
  const std::string file = WriteBmp("orvane_detect_blocked.bmp", 40, 30, 24, 20);
  const std::filesystem::path blocker = std::filesystem::temp_directory_path() / "orvane_detect_blocker";
  std::filesystem::remove_all(blocker);
  std::ofstream(blocker) << "a file, not a folder";
  const std::string out = (blocker / "inside").string();
  const CommandRun run = RunOrvane("detect --out " + out + " " + file + " 2>/dev/null");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out.rfind("{\"width\":40,\"height\":30,", 0), 0u) << run.out;
  const CommandRun said = RunOrvane("detect --out " + out + " " + file + " 2>&1 >/dev/null");
  EXPECT_EQ(said.out, "orvane detect: could not write the images: " + out + ": Not a directory\n");
  std::filesystem::remove(blocker);
}

}  // namespace
