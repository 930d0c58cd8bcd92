// The data folder's readers on any file: the first byte picks the file (syllables.txt, words2.txt,
// words3.txt, words4.txt, a face bitmap, skin_cells.txt), the rest is its bytes. What is taken keeps
// every rule the lookups and the engine rely on, and a table written out as export writes it reads
// back the same; what is refused says why, naming the file, and leaves nothing half read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/gbk.h"
#include "facedetect/face_model_bitmaps.h"
#include "facedetect/face_model_files.h"
#include "imaging/dib_image.h"
#include "tests/fuzz/fuzz_input.h"
#include "textentry/input_table_files.h"
#include "textentry/word_order.h"

using namespace orvane;
using orvane::fuzz::Require;

namespace {

// The first input byte modulo kKinds selects the kind, so 7 means kWords2. Reordering these, or
// adding one, changes what saved inputs test.
enum FileKind { kSyllables, kWords2, kWords3, kWords4, kBitmap, kSkinCells, kKinds };

void RequireRefusal(const DataFileProblems& problems, const std::string& path) {
  Require(!problems.empty(), "a refusal says why");
  for (const std::string& message : problems.messages())
    Require(std::string_view(message).starts_with(path), "a problem names the file");
}

// Reads the file as a syllable table. A refusal must leave no rows, and an accepted table must
// have the device's syllables in order, each with distinct wide characters, and survive being
// written out and read again.
void CheckSyllables(const std::string& path) {
  SyllableFile file;
  DataFileProblems problems(10);
  if (!file.Read(path, problems)) {
    RequireRefusal(problems, path);
    Require(file.table().rows == 0, "a refused table is empty");
    return;
  }
  const SyllableTable table = file.table();
  // Comes before the loop, which uses the row number to index kDeviceSyllables as well.
  Require(table.rows == kSyllableCount, "407 rows");
  for (int i = 0; i < table.rows; ++i) {
    Require(std::string_view(table.keys[i]) == kDeviceSyllables[i], "the device's syllables in order");
    const std::u16string_view row(table.values[i]);
    Require(!row.empty(), "a row has characters");
    Require(gbk::FindNarrowCharacter(row) == std::u16string_view::npos, "every character is wide");
    // Compares each pair in the row once, as b starts after a.
    for (size_t a = 0; a < row.size(); ++a)
      for (size_t b = a + 1; b < row.size(); ++b) Require(row[a] != row[b], "no character twice in a row");
  }
  const std::string text = SyllableFileText(table);
  const fuzz::InputFile again(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  SyllableFile reread;
  DataFileProblems none;
  Require(reread.Read(again.path(), none), "the table written out reads back");
  for (int i = 0; i < table.rows; ++i)
    Require(std::u16string_view(reread.table().values[i]) == table.values[i], "and reads back the same");
}

// The same reader serves words of 2, 3 and 4 characters, so the length goes to both the reader and
// the checks.
void CheckWords(const std::string& path, int length) {
  WordFile file(length);
  DataFileProblems problems(10);
  if (!file.Read(path, problems)) {
    RequireRefusal(problems, path);
    Require(file.table().count == 0, "a refused table is empty");
    return;
  }
  const WordTable table = file.table();
  Require(table.count > 0, "a table holds words");
  for (int i = 0; i < table.count; ++i) {
    const std::u16string_view word(table.words[i]);
    Require(word.size() == static_cast<size_t>(length), "every word has the file's length");
    Require(gbk::FindNarrowCharacter(word) == std::u16string_view::npos, "every character is wide");
    // The comparison is given length - 1, so the last character does not count towards the order.
    // Words that differ only there compare as equal, which <= 0 allows.
    if (i > 0) Require(CompareWordLeads(table.words[i - 1], table.words[i], length - 1) <= 0, "in search order");
  }
  const std::string text = WordFileText(table);
  const fuzz::InputFile again(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  WordFile reread(length);
  DataFileProblems none;
  // The count is looked at only once the read has succeeded, as && stops at the first failure.
  Require(reread.Read(again.path(), none) && reread.table().count == table.count, "the table reads back");
}

// Takes the raw input besides the path, so that the bytes read can be compared with those put in
// the file.
void CheckBitmap(const std::string& path, std::string_view input) {
  std::string bytes;
  DataFileProblems problems;
  if (!ReadFaceBitmapFile(path, bytes, problems)) {
    RequireRefusal(problems, path);
    Require(bytes.empty(), "a refused bitmap is nothing");
    return;
  }
  Require(bytes == input, "a bitmap taken is the file's bytes");
  DibImage image;
  // The reader's check and the bitmap loader must agree: what the first accepts, the second has to
  // decode, and to the expected size.
  Require(LoadBitmapResource(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image),
          "a bitmap taken loads");
  Require(image.Width() == kFaceBitmapSide && image.Height() == kFaceBitmapSide, "39 x 39");
}

void CheckSkinCells(const std::string& path) {
  std::vector<int32_t> cells;
  DataFileProblems problems(10);
  if (!ReadSkinCellFile(path, cells, problems)) {
    RequireRefusal(problems, path);
    Require(cells.empty(), "refused cells are none");
    return;
  }
  // Two entries are the least possible, one cell and the closing -1.
  Require(cells.size() >= 2 && cells.back() == -1, "cells end with -1");
  for (size_t i = 0; i + 1 < cells.size(); ++i) {
    // The bounds are those of a 64-level table, 1 to 262143. Zero is excluded because
    // SkinTable::Build would take it for the end of the list.
    Require(cells[i] >= 1 && cells[i] < 64 * 64 * 64, "a cell lies in the table");
    if (i > 0) Require(cells[i - 1] < cells[i], "cells ascend");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const FileKind kind = static_cast<FileKind>(data[0] % kKinds);
  // With a single input byte the file is empty, which is a case the readers must handle too.
  const fuzz::InputFile file(data + 1, size - 1);
  switch (kind) {
    case kSyllables: CheckSyllables(file.path()); break;
    case kWords2: CheckWords(file.path(), 2); break;
    case kWords3: CheckWords(file.path(), 3); break;
    case kWords4: CheckWords(file.path(), 4); break;
    case kBitmap:
      CheckBitmap(file.path(), std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
      break;
    // The modulo keeps kind below kKinds, so only kSkinCells is left here.
    default: CheckSkinCells(file.path()); break;
  }
  return 0;
}
