/*
 * Reads the replaceable face model files into memory and refuses any that break the format,
 * collecting the reasons in the caller's DataFileProblems. A bitmap is read with a size cap, then
 * its header fields are tested in turn and the first broken rule is reported; a cell list is
 * parsed line by line and can report several. The check table wraps these same readers and
 * discards what they read, so checking and loading cannot disagree. The last function writes a
 * cell list back as text the reader takes.
 */
#include "facedetect/face_model_files.h"

#include <charconv>

#include "facedetect/skin_table.h"
#include "imaging/bmp_layout.h"
#include "platform/line_reader.h"
#include "platform/regular_file.h"

namespace orvane {
namespace {

constexpr uint16_t kFaceBitmapBits = 24;
constexpr uint32_t kInfoHeaderSize = bmp::kInfoEnd - bmp::kInfoSizeAt;
// Cells are numbered from 0, so 64 levels a channel give 64 * 64 * 64 - 1 = 262143 as the last.
constexpr int kMostCell = static_cast<int>(kBuiltinSkinLevels * kBuiltinSkinLevels * kBuiltinSkinLevels) - 1;
// A face bitmap is some 4.7 KB; a file far larger is no face bitmap, and is not read whole.
constexpr size_t kLargestBitmapFile = size_t{1} << 20;
// The longest line a whole number in range needs, with room for a "\r".
constexpr size_t kLongestCellLine = 64;

// Assembles a little-endian value byte by byte, so neither alignment nor host byte order matters.
// The top byte is widened to unsigned before its shift, since 0x80 or more would not fit a signed
// int. The caller must have checked that `at + 4` lies within the string.
uint32_t ReadU32(const std::string& b, int at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t ReadU16(const std::string& b, int at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The first rule the bitmap breaks, or empty.
std::string FaceBitmapProblem(const std::string& b) {
  const std::string side = std::to_string(kFaceBitmapSide);
  if (b.size() > kLargestBitmapFile)
    return "larger than " + std::to_string(kLargestBitmapFile) + " bytes; a face bitmap is " + side + " x " + side +
           " pixels";
  // Must come before the header reads below, which do no bounds check of their own; an empty file
  // also ends here.
  if (b.size() < static_cast<size_t>(bmp::kInfoEnd) || b[0] != 'B' || b[1] != 'M')
    return "not a BMP file (it does not begin with 'BM' and a 54-byte header)";
  const uint32_t infoSize = ReadU32(b, bmp::kInfoSizeAt);
  if (infoSize < kInfoHeaderSize)
    return "an info header of " + std::to_string(infoSize) + " bytes; a face bitmap has one of " +
           std::to_string(kInfoHeaderSize) + " or more";
  const uint16_t bits = ReadU16(b, bmp::kBitCountAt);
  if (bits != kFaceBitmapBits)
    return std::to_string(bits) + " bits a pixel; a face bitmap has " + std::to_string(kFaceBitmapBits);
  const uint32_t compression = ReadU32(b, bmp::kCompressionAt);
  if (compression != 0) return "compressed (method " + std::to_string(compression) + "); a face bitmap is stored plain";
  // Both sizes are signed in a BMP: a height of -39 means 39 rows stored top row first, which gets
  // its own message below.
  const auto width = static_cast<int32_t>(ReadU32(b, bmp::kWidthAt));
  const auto height = static_cast<int32_t>(ReadU32(b, bmp::kHeightAt));
  if (width != kFaceBitmapSide || (height != kFaceBitmapSide && height != -kFaceBitmapSide))
    return std::to_string(width) + " x " + std::to_string(height < 0 ? -static_cast<int64_t>(height) : height) +
           " pixels; a face bitmap is " + side + " x " + side;
  if (height < 0) return "stored top row first; a face bitmap is stored bottom row first";
  // BMP rows are padded to a multiple of 4 bytes: 39 * 3 = 117 becomes 120. With pixels at offset
  // 54 the file must hold at least 54 + 120 * 39 = 4734 bytes.
  const size_t stride = (static_cast<size_t>(kFaceBitmapSide) * 3 + 3) & ~size_t{3};
  const uint32_t offset = ReadU32(b, bmp::kPixelOffsetAt);
  const size_t end = offset + stride * kFaceBitmapSide;
  if (offset < static_cast<uint32_t>(bmp::kInfoEnd) || end > b.size())
    return "its pixels (bytes " + std::to_string(offset) + " ... " + std::to_string(end) +
           ") do not lie within the file's " + std::to_string(b.size()) + " bytes";
  return "";
}

bool CheckFaceBitmap(const std::string& path, DataFileProblems& problems) {
  std::string bytes;
  return ReadFaceBitmapFile(path, bytes, problems);
}

bool CheckSkinCells(const std::string& path, DataFileProblems& problems) {
  std::vector<int32_t> cells;
  return ReadSkinCellFile(path, cells, problems);
}

}  // namespace

bool ReadFaceBitmapFile(const std::string& path, std::string& bytes, DataFileProblems& problems) {
  std::string error;
  // One byte beyond the largest taken tells a file that is too large.
  if (!ReadRegularFile(path, kLargestBitmapFile + 1, bytes, error)) {
    problems.AddReason(error);
    return false;
  }
  const std::string problem = FaceBitmapProblem(bytes);
  if (problem.empty()) return true;
  problems.Add(path, 0, problem);
  bytes.clear();
  return false;
}

bool ReadSkinCellFile(const std::string& path, std::vector<int32_t>& cells, DataFileProblems& problems) {
  cells.clear();
  // The list may already hold problems of other files, so failure here is judged by growth, not by
  // the list being empty.
  const size_t before = problems.messages().size();
  LineReader reader(kLongestCellLine);
  if (!reader.Open(path)) {
    problems.AddReason(reader.error());
    return false;
  }
  uint64_t previousLine = 0;
  while (!problems.full() && reader.Next()) {
    const TextLine& line = reader.line();
    std::string_view text = line.text;
    // In a cut line a trailing "\r" need not be the line's end, so it stays.
    if (!line.cut() && text.ends_with('\r')) text.remove_suffix(1);
    if (text.empty()) continue;
    int cell = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), cell);
    // Parsing must use up the whole text: "12 " or "12a" stops early and is refused, as is a
    // number too large for int.
    if (line.cut() || ec != std::errc() || end != text.data() + text.size()) {
      problems.Add(path, line.number, QuotedForMessage(line) + " is not a whole number (the number of a cell)");
    } else if (cell < 1 || cell > kMostCell) {
      problems.Add(path, line.number, "cell " + std::to_string(cell) + " is outside the table: the cells of its " +
                                          std::to_string(kBuiltinSkinLevels) + " levels are 1 ... " +
                                          std::to_string(kMostCell));
    } else if (!cells.empty() && cell <= cells.back()) {
      problems.Add(path, line.number, "cell " + std::to_string(cell) + " after cell " + std::to_string(cells.back()) +
                                          " on line " + std::to_string(previousLine) +
                                          ": the cells ascend, each once");
    } else {
      // Only accepted cells move the comparison on: after 5, 9, 7, 8 both 7 and 8 are reported
      // against 9.
      cells.push_back(cell);
      previousLine = line.number;
    }
  }
  if (!reader.error().empty()) problems.AddReason(reader.error());
  // Reported only when nothing else was, so a file of nothing but bad lines gets no extra message.
  if (cells.empty() && problems.messages().size() == before) problems.Add(path, 0, "no cells");
  if (problems.messages().size() != before) {
    cells.clear();
    return false;
  }
  // Added last, because the order and emptiness tests above must see real cells only.
  cells.push_back(-1);
  return true;
}

const std::vector<DataFileCheck>& FaceModelFileChecks() {
  static const std::vector<DataFileCheck> checks = {
      {kFaceTemplateFileName, CheckFaceBitmap},
      {kFaceMaskFileName, CheckFaceBitmap},
      {kSkinCellFileName, CheckSkinCells},
  };
  return checks;
}

// The array must end with an entry <= 0, the only thing that stops the loop.
std::string SkinCellFileText(const int32_t* cells) {
  std::string text;
  for (const int32_t* cell = cells; *cell > 0; ++cell) text += std::to_string(*cell) + "\n";
  return text;
}

}  // namespace orvane
