// The input tables' files as people edit them, read and checked with the rules the look-ups rely
// on. UTF-8, one row a line (a "\r" before the "\n" and blank lines are no part of the table):
//   syllables.txt  a row for each of the device's 407 syllables, in table order:
//                  "SYLLABLE<TAB>CHARACTERS", at least one character, none twice
//   wordsN.txt     words of N characters (N = 2, 3, 4), one a line, in the order the binary
//                  search needs: ascending in the UTF-16LE bytes of their first N - 1 characters
// Every character is a full-width GBK character (codepage/gbk.h), as the status line shows them.
// The build checks textentry/data with these readers (tools/check_data) and the device reads the
// data folder with them: a file one refuses, the other refuses with the same message.
#pragma once

#include <string>
#include <vector>

#include "platform/data_file.h"
#include "textentry/input_tables.h"

namespace orvane {

inline constexpr int kSyllableCount = 407;
inline constexpr char kSyllableFileName[] = "syllables.txt";
inline constexpr int kShortestWord = 2;
inline constexpr int kLongestWord = 4;

// The device's syllables in table order: the keys of every syllables.txt.
extern const char* const kDeviceSyllables[kSyllableCount];

// "words2.txt" ... "words4.txt".
std::string WordFileName(int length);

// The syllable table read from a file; it owns the characters its table points at (and so stays
// where it is made: the pointers go with it).
class SyllableFile {
 public:
  SyllableFile() = default;
  SyllableFile(const SyllableFile&) = delete;
  SyllableFile& operator=(const SyllableFile&) = delete;

  // Reads and checks the file; false with its problems, and then the table is empty.
  bool Read(const std::string& path, DataFileProblems& problems);
  SyllableTable table() const;

 private:
  std::u16string m_characters;  // the file, each row's characters ended by a NUL
  std::vector<const char16_t*> m_rows;
};

// A word table of words of one length read from a file; it owns the words its table points at
// (and stays where it is made, as SyllableFile).
class WordFile {
 public:
  explicit WordFile(int length) : m_length(length) {}
  WordFile(const WordFile&) = delete;
  WordFile& operator=(const WordFile&) = delete;

  // As SyllableFile::Read.
  bool Read(const std::string& path, DataFileProblems& problems);
  WordTable table() const;

 private:
  int m_length;
  std::u16string m_characters;  // the file, each word ended by a NUL
  std::vector<const char16_t*> m_words;
};

// syllables.txt, words2.txt, words3.txt, words4.txt with their checks, in this order.
const std::vector<DataFileCheck>& InputTableFileChecks();

// The files as they are read, from tables in memory (what `orvane data export` writes).
std::string SyllableFileText(const SyllableTable& table);
std::string WordFileText(const WordTable& table);

}  // namespace orvane
