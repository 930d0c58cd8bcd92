#include "textentry/input_table_files.h"

#include <bitset>
#include <cstdio>
#include <string_view>

#include "codepage/gbk.h"
#include "codepage/utf8.h"
#include "platform/line_reader.h"
#include "textentry/word_order.h"

namespace orvane {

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

// Longer lines are refused: the longest row of the built-in table is some 1,500 bytes.
constexpr size_t kLongestLine = size_t{1} << 16;
constexpr char16_t kEnd = u'\0';

// "'中' (U+4E2D)" for a message.
std::string CharacterForMessage(char16_t c) {
  const std::string text = gbk::Utf16ToUtf8(std::u16string_view(&c, 1));
  char code[16];
  std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(c));
  return QuotedForMessage(text, text.size()) + code;
}

std::string Utf8ForMessage(std::u16string_view text) {
  const std::string utf8 = gbk::Utf16ToUtf8(text);
  return QuotedForMessage(utf8, utf8.size());
}

// Reads the file's rows, each a line that is not blank without its "\r": `row(text, number)`
// checks and takes one and says whether to go on (false once the problems are full). False when
// the file cannot be read or a line is too long (both problems), or when `row` stopped. `lines`
// receives the number of the last line read.
template <typename Row>
bool ForEachRow(const std::string& path, DataFileProblems& problems, uint64_t& lines, Row row) {
  LineReader reader(kLongestLine);
  lines = 0;
  if (!reader.Open(path)) {
    problems.AddReason(reader.error());
    return false;
  }
  while (reader.Next()) {
    const TextLine& line = reader.line();
    lines = line.number;
    if (line.cut()) {
      problems.Add(path, line.number, "a line of " + std::to_string(line.length) + " bytes; the longest taken is " +
                                          std::to_string(kLongestLine));
      if (problems.full()) return false;
      continue;
    }
    std::string_view text = line.text;
    if (text.ends_with('\r')) text.remove_suffix(1);
    if (text.empty()) continue;
    if (!row(text, line.number)) return false;
  }
  if (!reader.error().empty()) {
    problems.AddReason(reader.error());
    return false;
  }
  return true;
}

// Appends `text` to `out`; false with the problem when it is not UTF-8 or holds a character the
// device cannot show at full width.
bool AppendCharacters(std::string_view text, std::u16string& out, const std::string& path, uint64_t line,
                      DataFileProblems& problems) {
  const size_t from = out.size();
  size_t badAt = 0;
  if (!utf8::AppendUtf16(text, out, &badAt)) {
    problems.Add(path, line, "not UTF-8 (at byte " + std::to_string(badAt + 1) + " of " +
                                 QuotedForMessage(text, text.size()) + ")");
    return false;
  }
  for (size_t i = from; i < out.size(); ++i) {
    if (!gbk::IsWideCharacter(out[i])) {
      problems.Add(path, line, CharacterForMessage(out[i]) + " is not a full-width GBK character");
      return false;
    }
  }
  return true;
}

}  // namespace

std::string WordFileName(int length) { return "words" + std::to_string(length) + ".txt"; }

bool SyllableFile::Read(const std::string& path, DataFileProblems& problems) {
  m_characters.clear();
  m_rows.clear();
  std::vector<size_t> starts;
  std::bitset<0x10000> inRow;
  const size_t before = problems.messages().size();
  uint64_t lines = 0;
  const bool read = ForEachRow(path, problems, lines, [&](std::string_view text, uint64_t line) {
    const size_t row = starts.size();
    if (row == kSyllableCount) {
      problems.Add(path, line, "a row after the last of the " + std::to_string(kSyllableCount) + " syllables ('" +
                                   kDeviceSyllables[kSyllableCount - 1] + "')");
      return !problems.full();
    }
    starts.push_back(m_characters.size());
    const std::string_view syllable = kDeviceSyllables[row];
    const size_t tab = text.find('\t');
    if (tab == std::string_view::npos || text.find('\t', tab + 1) != std::string_view::npos) {
      problems.Add(path, line, "a row is a syllable, one tab and its characters, not " +
                                   QuotedForMessage(text, text.size()));
    } else if (text.substr(0, tab) != syllable) {
      problems.Add(path, line, QuotedForMessage(text.substr(0, tab), tab) + " where the syllable '" +
                                   std::string(syllable) + "' belongs: the rows are the device's " +
                                   std::to_string(kSyllableCount) + " syllables in table order");
    } else if (tab + 1 == text.size()) {
      problems.Add(path, line, "no characters for '" + std::string(syllable) + "'");
    } else if (AppendCharacters(text.substr(tab + 1), m_characters, path, line, problems)) {
      const size_t from = starts.back();
      for (size_t i = from; i < m_characters.size(); ++i) {
        if (inRow.test(m_characters[i])) {
          problems.Add(path, line, CharacterForMessage(m_characters[i]) + " twice in the row of '" +
                                       std::string(syllable) + "'");
          break;
        }
        inRow.set(m_characters[i]);
      }
      for (size_t i = from; i < m_characters.size(); ++i) inRow.reset(m_characters[i]);
    }
    m_characters.push_back(kEnd);
    return !problems.full();
  });
  if (read && starts.size() < kSyllableCount)
    problems.Add(path, lines + 1, "the table ends after " + std::to_string(starts.size()) + " rows; the next of the " +
                                      std::to_string(kSyllableCount) + " syllables is '" +
                                      kDeviceSyllables[starts.size()] + "'");
  if (problems.messages().size() != before) {
    m_characters.clear();
    return false;
  }
  // The rows point into the characters only once these have stopped growing.
  for (size_t start : starts) m_rows.push_back(m_characters.data() + start);
  return true;
}

SyllableTable SyllableFile::table() const {
  return {m_rows.empty() ? nullptr : kDeviceSyllables, m_rows.data(), static_cast<int>(m_rows.size())};
}

bool WordFile::Read(const std::string& path, DataFileProblems& problems) {
  m_characters.clear();
  m_words.clear();
  const size_t n = static_cast<size_t>(m_length);
  const std::string name = WordFileName(m_length);
  const size_t before = problems.messages().size();
  size_t count = 0;
  size_t previous = 0;  // where the word before starts
  uint64_t previousLine = 0;
  uint64_t lines = 0;
  const bool read = ForEachRow(path, problems, lines, [&](std::string_view text, uint64_t line) {
    if (count == static_cast<size_t>(kMostWords)) {
      problems.Add(path, line, "more than " + std::to_string(kMostWords) + " words");
      return false;
    }
    const size_t start = m_characters.size();
    if (!AppendCharacters(text, m_characters, path, line, problems)) {
      m_characters.resize(start);
      return !problems.full();
    }
    const size_t length = m_characters.size() - start;
    if (length != n) {
      problems.Add(path, line, Utf8ForMessage(std::u16string_view(m_characters).substr(start)) + " has " +
                                   std::to_string(length) + " characters; a word of " + name + " has " +
                                   std::to_string(n));
      m_characters.resize(start);
      return !problems.full();
    }
    m_characters.push_back(kEnd);
    const char16_t* word = m_characters.data() + start;
    if (count > 0 && CompareWordLeads(word, m_characters.data() + previous, m_length - 1) < 0) {
      problems.Add(path, line, Utf8ForMessage(std::u16string_view(word, n)) + " sorts before " +
                                   Utf8ForMessage(std::u16string_view(m_characters.data() + previous, n)) +
                                   " on line " + std::to_string(previousLine) +
                                   ": the binary search needs the words ascending in the UTF-16LE bytes of their "
                                   "first " + std::to_string(m_length - 1) +
                                   (m_length == 2 ? " character" : " characters"));
    }
    previous = start;
    previousLine = line;
    ++count;
    return !problems.full();
  });
  if (read && count == 0 && problems.messages().size() == before) problems.Add(path, 0, "no words");
  if (problems.messages().size() != before) {
    m_characters.clear();
    return false;
  }
  m_words.reserve(count);
  for (size_t i = 0; i < count; ++i) m_words.push_back(m_characters.data() + i * (n + 1));
  return true;
}

WordTable WordFile::table() const { return {m_words.data(), static_cast<int>(m_words.size())}; }

const std::vector<DataFileCheck>& InputTableFileChecks() {
  static const std::vector<DataFileCheck> checks = {
      {kSyllableFileName, [](const std::string& path, DataFileProblems& problems) {
         return SyllableFile().Read(path, problems);
       }},
      {"words2.txt", [](const std::string& path, DataFileProblems& problems) { return WordFile(2).Read(path, problems); }},
      {"words3.txt", [](const std::string& path, DataFileProblems& problems) { return WordFile(3).Read(path, problems); }},
      {"words4.txt", [](const std::string& path, DataFileProblems& problems) { return WordFile(4).Read(path, problems); }},
  };
  return checks;
}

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

std::string WordFileText(const WordTable& table) {
  std::u16string words;
  for (int i = 0; i < table.count; ++i) {
    words += table.words[i];
    words += u'\n';
  }
  return gbk::Utf16ToUtf8(words);
}

}  // namespace orvane
