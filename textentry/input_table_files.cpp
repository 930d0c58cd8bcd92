/*
 * Reads the syllable and word tables from UTF-8 text files, checks them row by row, and writes
 * tables back out in the same format. A reader loads the file into a UTF-16 string owned by the
 * table object and cuts it into NUL-ended rows in place; the tables are then arrays of pointers
 * into that string, so they hold only while the object lives and is not read again. Problems are
 * gathered until their list is full, and a single one makes the whole file refused.
 */
#include "textentry/input_table_files.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <string_view>

#include "codepage/gbk.h"
#include "codepage/utf8.h"
#include "platform/line_reader.h"
#include "platform/regular_file.h"
#include "textentry/word_order.h"

namespace orvane {

// The position here is the row number: row i of a syllable file must start with entry i, and a
// loaded table hands out this very array as its keys. Too few entries would still compile and
// leave null pointers at the end.
const char* const kDeviceSyllables[kSyllableCount] = {
    "a", "ai", "an", "ang", "ao", "ba", "bai", "ban", "bang", "bao", "bei", "ben", "beng", "bi",
    "bian", "biao", "bie", "bin", "bing", "bo", "bu", "ca", "cai", "can", "cang", "cao", "ce",
    "cen", "ceng", "cha", "chai", "chan", "chang", "chao", "che", "chen", "cheng", "chi", "chong",
    "chou", "chu", "chuai", "chuan", "chuang", "chui", "chun", "chuo", "ci", "cong", "cou", "cu",
    "cuan", "cui", "cun", "cuo", "da", "dai", "dan", "dang", "dao", "de", "dei", "deng", "di",
    "dian", "diao", "die", "ding", "diu", "dong", "dou", "du", "duan", "dui", "dun", "duo", "e",
    "ei", "en", "eng", "er", "fa", "fan", "fang", "fei", "fen", "feng", "fo", "fou", "fu", "ga",
    "gai", "gan", "gang", "gao", "ge", "gei", "gen", "geng", "gong", "gou", "gu", "gua", "guai",
    "guan", "guang", "gui", "gun", "guo", "ha", "hai", "han", "hang", "hao", "he", "hei", "hen",
    "heng", "hong", "hou", "hu", "hua", "huai", "huan", "huang", "hui", "hun", "huo", "ji", "jia",
    "jian", "jiang", "jiao", "jie", "jin", "jing", "jiong", "jiu", "ju", "juan", "jue", "jun", "ka",
    "kai", "kan", "kang", "kao", "ke", "kei", "ken", "keng", "kong", "kou", "ku", "kua", "kuai",
    "kuan", "kuang", "kui", "kun", "kuo", "la", "lai", "lan", "lang", "lao", "le", "lei", "leng",
    "li", "lia", "lian", "liang", "liao", "lie", "lin", "ling", "liu", "lo", "long", "lou", "lu",
    "luan", "lue", "lun", "luo", "lv", "m", "ma", "mai", "man", "mang", "mao", "me", "mei", "men",
    "meng", "mi", "mian", "miao", "mie", "min", "ming", "miu", "mo", "mou", "mu", "n", "na", "nai",
    "nan", "nang", "nao", "ne", "nei", "nen", "neng", "ni", "nian", "niang", "niao", "nie", "nin",
    "ning", "niu", "nong", "nou", "nu", "nuan", "nue", "nuo", "nv", "o", "ou", "pa", "pai", "pan",
    "pang", "pao", "pei", "pen", "peng", "pi", "pian", "piao", "pie", "pin", "ping", "po", "pou",
    "pu", "qi", "qia", "qian", "qiang", "qiao", "qie", "qin", "qing", "qiong", "qiu", "qu", "quan",
    "que", "qun", "ran", "rang", "rao", "re", "ren", "reng", "ri", "rong", "rou", "ru", "ruan",
    "rui", "run", "ruo", "sa", "sai", "san", "sang", "sao", "se", "sen", "seng", "sha", "shai",
    "shan", "shang", "shao", "she", "shen", "sheng", "shi", "shou", "shu", "shua", "shuai", "shuan",
    "shuang", "shui", "shun", "shuo", "si", "song", "sou", "su", "suan", "sui", "sun", "suo", "ta",
    "tai", "tan", "tang", "tao", "te", "teng", "ti", "tian", "tiao", "tie", "ting", "tong", "tou",
    "tu", "tuan", "tui", "tun", "tuo", "wa", "wai", "wan", "wang", "wei", "wen", "weng", "wo", "wu",
    "xi", "xia", "xian", "xiang", "xiao", "xie", "xin", "xing", "xiong", "xiu", "xu", "xuan", "xue",
    "xun", "ya", "yan", "yang", "yao", "ye", "yi", "yin", "ying", "yo", "yong", "you", "yu", "yuan",
    "yue", "yun", "za", "zai", "zan", "zang", "zao", "ze", "zei", "zen", "zeng", "zha", "zhai",
    "zhan", "zhang", "zhao", "zhe", "zhei", "zhen", "zheng", "zhi", "zhong", "zhou", "zhu", "zhua",
    "zhuai", "zhuan", "zhuang", "zhui", "zhun", "zhuo", "zi", "zong", "zou", "zu", "zuan", "zui",
    "zun", "zuo",
};

namespace {

// A table's file is read whole (the table keeps all of it anyway); a file far larger than any
// dictionary is refused unread rather than held.
constexpr size_t kLargestFile = size_t{64} << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char16_t kEnd = u'\0';

// "'中' (U+4E2D)" for a message.
std::string CharacterForMessage(char16_t c) {
  const std::string text = gbk::Utf16ToUtf8(std::u16string_view(&c, 1));
  // The longest text, " (U+FFFF)", takes 9 characters and a NUL, so it fits.
  char code[16];
  std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(c));
  return QuotedForMessage(text, text.size()) + code;
}

std::string QuotedUtf16(std::u16string_view text) {
  const std::string utf8 = gbk::Utf16ToUtf8(text);
  return QuotedForMessage(utf8, utf8.size());
}

// A table file as UTF-16, handed out a row at a time: each line that is not blank, without its
// "\r", ended in place by a NUL where its "\n" was, so that the rows can point into the text.
class TableText {
 public:
  // Keeps a reference, so the string must outlive this reader; the rows stay usable after the
  // reader is gone because the text belongs to the caller.
  explicit TableText(std::u16string& text) : m_text(text) {}

  // False with the problem when the file cannot be read, is too large or is not UTF-8.
  bool Read(const std::string& path, DataFileProblems& problems) {
    std::string bytes;
    std::string error;
    // The limit passed is one byte above kLargestFile, so that a file of exactly 67108864 bytes
    // passes the size check below while one more byte fails it.
    if (!ReadRegularFile(path, kLargestFile + 1, bytes, error)) {
      problems.AddReason(error);
      return false;
    }
    if (bytes.size() > kLargestFile) {
      problems.Add(path, 0, "larger than " + std::to_string(kLargestFile) + " bytes");
      return false;
    }
    // Some editors begin a UTF-8 file with a byte order mark; it is no part of the first row.
    const size_t skipped = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    const std::string_view body = std::string_view(bytes).substr(skipped);
    m_text.clear();
    // UTF-16 needs no more units than UTF-8 has bytes (four bytes become two units at most), so
    // this holds the whole text and the "\n" that may be added below.
    m_text.reserve(body.size() + 1);
    size_t badAt = 0;
    if (!utf8::AppendUtf16(body, m_text, &badAt)) {
      const size_t lineStart = body.rfind('\n', badAt) + 1;  // npos + 1 is 0
      const size_t lineEnd = std::min(body.find('\n', badAt), body.size());
      const std::string_view line = body.substr(lineStart, lineEnd - lineStart);
      problems.Add(path, 1 + static_cast<uint64_t>(std::count(body.begin(), body.begin() + badAt, '\n')),
                   "not UTF-8 (byte " + std::to_string(badAt - lineStart + 1) + " of " +
                       QuotedForMessage(line, line.size()) + ")");
      m_text.clear();
      return false;
    }
    // The last line needs no "\n" of its own.
    if (m_text.empty() || m_text.back() != u'\n') m_text.push_back(u'\n');
    return true;
  }

  // The next row into `row` (its length without the NUL) and its line number; false at the end.
  bool Next(std::u16string_view& row, uint64_t& line) {
    while (m_at < m_text.size()) {
      // Read left a "\n" at the end of the text, so this search succeeds whenever m_at is inside
      // it.
      const size_t end = std::u16string_view(m_text).find(u'\n', m_at);
      const size_t start = m_at;
      m_at = end + 1;
      // Counted before blank lines are skipped, so the numbers in messages match those an editor
      // shows.
      ++m_line;
      size_t length = end - start;
      if (length > 0 && m_text[end - 1] == u'\r') --length;
      // Overwrites the "\r" if there is one, otherwise the "\n": "ab\r\n" and "ab\n" both get
      // their NUL at index 2. The text keeps its length, so rows handed out earlier stay in place.
      m_text[start + length] = kEnd;
      if (length == 0) continue;
      row = std::u16string_view(m_text.data() + start, length);
      line = m_line;
      return true;
    }
    return false;
  }

  // Where a row starts in the text (rows can point there once the text stops changing).
  size_t OffsetOf(std::u16string_view row) const { return static_cast<size_t>(row.data() - m_text.data()); }
  // Lines passed so far, blank ones included; the total of the file once Next has returned false.
  uint64_t lines() const { return m_line; }

 private:
  std::u16string& m_text;
  size_t m_at = 0;
  uint64_t m_line = 0;
};

// False with the problem when `row` holds a character the device cannot show at full width.
bool CheckWide(std::u16string_view row, const std::string& path, uint64_t line, DataFileProblems& problems) {
  // The search stops at the first such character, so a row adds at most one problem here however
  // many it holds.
  const size_t narrow = gbk::FindNarrowCharacter(row);
  if (narrow == std::u16string_view::npos) return true;
  problems.Add(path, line, CharacterForMessage(row[narrow]) + " is not a full-width GBK character");
  return false;
}

bool IsSyllable(std::u16string_view text, std::string_view syllable) {
  // The form of std::equal with both ends compares lengths as well, so "ba" does not pass for
  // "bai".
  return std::equal(text.begin(), text.end(), syllable.begin(), syllable.end(),
                    [](char16_t a, char b) { return a == static_cast<unsigned char>(b); });
}

}  // namespace

std::string WordFileName(int length) { return "words" + std::to_string(length) + ".txt"; }

// The number of rows taken so far picks the syllable expected next. A faulty row still takes its
// place, so one misspelt row is told once: if the second is wrong, the third is still checked
// against "an". A row left out, however, shifts those after it.
bool SyllableFile::Read(const std::string& path, DataFileProblems& problems) {
  m_rows.clear();
  TableText text(m_characters);
  if (!text.Read(path, problems)) return false;
  // The caller's list may already hold problems of other files, so success is judged by whether it
  // grew.
  const size_t before = problems.messages().size();
  std::vector<size_t> starts;
  // One bit for each possible UTF-16 unit, so any character can index it without a range check.
  std::bitset<0x10000> inRow;
  std::u16string_view row;
  uint64_t line = 0;
  while (!problems.full() && text.Next(row, line)) {
    if (starts.size() == kSyllableCount) {
      problems.Add(path, line, "a row after the last of the " + std::to_string(kSyllableCount) + " syllables ('" +
                                   kDeviceSyllables[kSyllableCount - 1] + "')");
      continue;
    }
    const std::string_view syllable = kDeviceSyllables[starts.size()];
    const size_t tab = row.find(u'\t');
    // Without a tab this is an empty view at the end of the row, not a default one: its pointer
    // still lies in the text, which OffsetOf needs.
    const std::u16string_view characters = tab == row.npos ? row.substr(row.size()) : row.substr(tab + 1);
    starts.push_back(text.OffsetOf(characters));
    // The tests run from the row's shape to its contents and stop at the first that fails, so a
    // row is told of one problem.
    if (tab == row.npos || characters.find(u'\t') != row.npos) {
      problems.Add(path, line, "a row is a syllable, one tab and its characters, not " + QuotedUtf16(row));
    } else if (!IsSyllable(row.substr(0, tab), syllable)) {
      problems.Add(path, line, QuotedUtf16(row.substr(0, tab)) + " where the syllable '" + std::string(syllable) +
                                   "' belongs: the rows are the device's " + std::to_string(kSyllableCount) +
                                   " syllables in table order");
    } else if (characters.empty()) {
      problems.Add(path, line, "no characters for '" + std::string(syllable) + "'");
    } else if (CheckWide(characters, path, line, problems)) {
      for (char16_t c : characters) {
        if (inRow.test(c)) {
          problems.Add(path, line, CharacterForMessage(c) + " twice in the row of '" + std::string(syllable) + "'");
          break;
        }
        inRow.set(c);
      }
      // Clears just the bits this row may have set, which is far less work than resetting all
      // 65536 for each row. After a repeated character some were not set, and resetting those
      // changes nothing.
      for (char16_t c : characters) inRow.reset(c);
    }
  }
  // Skipped when the list is full, since reading may then have stopped early and the row count
  // would say nothing about the file's end. The count test also keeps the index into
  // kDeviceSyllables in range.
  if (!problems.full() && starts.size() < kSyllableCount)
    problems.Add(path, text.lines() + 1, "the table ends after " + std::to_string(starts.size()) +
                                             " rows; the next of the " + std::to_string(kSyllableCount) +
                                             " syllables is '" + kDeviceSyllables[starts.size()] + "'");
  if (problems.messages().size() != before) {
    m_characters.clear();
    return false;
  }
  // The text changes no more from here, so the offsets can become pointers. Each row ends at the
  // NUL that Next wrote.
  for (size_t start : starts) m_rows.push_back(m_characters.data() + start);
  return true;
}

SyllableTable SyllableFile::table() const {
  // Before a successful Read, or after a refused one, this is a table of no rows with null keys.
  return {m_rows.empty() ? nullptr : kDeviceSyllables, m_rows.data(), static_cast<int>(m_rows.size())};
}

// Each word is compared with the last one kept, not with the line above: words of the wrong width
// or length are passed over. A word out of order is kept for comparison, so leads in the order 1,
// 3, 2, 4 give one problem, at 2.
bool WordFile::Read(const std::string& path, DataFileProblems& problems) {
  m_words.clear();
  TableText text(m_characters);
  if (!text.Read(path, problems)) return false;
  // With words of 2 characters, three lines make 9 units, and 9 / 3 + 1 reserves 4 places. Blank
  // lines or "\r" only make the estimate larger.
  const size_t n = static_cast<size_t>(m_length);
  // A word a line of n characters and its end: room enough for all in one allocation.
  m_words.reserve(m_characters.size() / (n + 1) + 1);
  const size_t before = problems.messages().size();
  std::u16string_view previous;
  uint64_t previousLine = 0;
  std::u16string_view word;
  uint64_t line = 0;
  while (!problems.full() && text.Next(word, line)) {
    if (!CheckWide(word, path, line, problems)) continue;
    if (word.size() != n) {
      problems.Add(path, line, QuotedUtf16(word) + " has " + std::to_string(word.size()) + " characters; a word of " +
                                   WordFileName(m_length) + " has " + std::to_string(n));
      continue;
    }
    // The last character is left out of the comparison, so words with equal leads may follow in
    // any order. The order is by bytes, low byte first, not by code point: U+4F00 (00 4F) comes
    // before U+4E2D (2D 4E).
    if (!previous.empty() && CompareWordLeads(word.data(), previous.data(), m_length - 1) < 0) {
      problems.Add(path, line, QuotedUtf16(word) + " sorts before " + QuotedUtf16(previous) + " on line " +
                                   std::to_string(previousLine) +
                                   ": the binary search needs the words ascending in the UTF-16LE bytes of their "
                                   "first " + std::to_string(m_length - 1) +
                                   (m_length == 2 ? " character" : " characters"));
    }
    // The pointer can be kept while reading goes on, because Next writes its NULs in place and
    // does not make the text grow.
    m_words.push_back(word.data());
    previous = word;
    previousLine = line;
  }
  if (m_words.empty() && problems.messages().size() == before) problems.Add(path, 0, "no words");
  if (problems.messages().size() != before) {
    m_characters.clear();
    m_words.clear();
    return false;
  }
  return true;
}

WordTable WordFile::table() const { return {m_words.data(), static_cast<int>(m_words.size())}; }

// The order matters: LoadInputTables finds a file's entry by position, the syllables at 0 and then
// the words by length from 1.
const std::vector<DataFileCheck>& InputTableFileChecks() {
  static const std::vector<DataFileCheck> checks = {
      {kSyllableFileName, [](const std::string& path, DataFileProblems& problems) {
         // Reads into a temporary, so a check builds the whole table and drops it, leaving just
         // the result and the problems.
         return SyllableFile().Read(path, problems);
       }},
      {"words2.txt", [](const std::string& path, DataFileProblems& problems) { return WordFile(2).Read(path, problems); }},
      {"words3.txt", [](const std::string& path, DataFileProblems& problems) { return WordFile(3).Read(path, problems); }},
      {"words4.txt", [](const std::string& path, DataFileProblems& problems) { return WordFile(4).Read(path, problems); }},
  };
  return checks;
}

// Writes the rows in the form SyllableFile::Read expects: the syllable, one tab, its characters
// and a "\n", in the order of the table.
std::string SyllableFileText(const SyllableTable& table) {
  std::string text;
  for (int i = 0; i < table.rows; ++i) {
    text += table.keys[i];
    text += '\t';
    text += gbk::Utf16ToUtf8(table.values[i]);
    text += '\n';
  }
  return text;
}

// Joins the words in UTF-16 and converts once at the end. A table of no words gives an empty text,
// which WordFile::Read would refuse.
std::string WordFileText(const WordTable& table) {
  std::u16string words;
  for (int i = 0; i < table.count; ++i) {
    words += table.words[i];
    words += u'\n';
  }
  return gbk::Utf16ToUtf8(words);
}

}  // namespace orvane
