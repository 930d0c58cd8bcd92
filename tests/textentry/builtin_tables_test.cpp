// The shape of the compiled-in input tables: what the look-ups rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "codepage/gbk.h"
#include "textentry/input_tables.h"
#include "textentry/syllable_index.h"

namespace orvane {
namespace {

// The expected keys in row order, so the position of a word in this list is its row number. The
// literals join into one string, and the space that ends each line keeps its last key apart from
// the first key of the next: without it "ce" and "cen" would fuse into "cecen".
const char kAllKeys[] =
    "a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai can cang cao ce "
    "cen ceng cha chai chan chang chao che chen cheng chi chong chou chu chuai chuan chuang chui chun chuo ci "
    "cong cou cu cuan cui cun cuo da dai dan dang dao de dei deng di dian diao die ding diu dong dou du duan "
    "dui dun duo e ei en eng er fa fan fang fei fen feng fo fou fu ga gai gan gang gao ge gei gen geng gong gou "
    "gu gua guai guan guang gui gun guo ha hai han hang hao he hei hen heng hong hou hu hua huai huan huang hui "
    "hun huo ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun ka kai kan kang kao ke kei ken keng "
    "kong kou ku kua kuai kuan kuang kui kun kuo la lai lan lang lao le lei leng li lia lian liang liao lie lin "
    "ling liu lo long lou lu luan lue lun luo lv m ma mai man mang mao me mei men meng mi mian miao mie min "
    "ming miu mo mou mu n na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nou nu "
    "nuan nue nuo nv o ou pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu qi qia qian "
    "qiang qiao qie qin qing qiong qiu qu quan que qun ran rang rao re ren reng ri rong rou ru ruan rui run ruo "
    "sa sai san sang sao se sen seng sha shai shan shang shao she shen sheng shi shou shu shua shuai shuan "
    "shuang shui shun shuo si song sou su suan sui sun suo ta tai tan tang tao te teng ti tian tiao tie ting "
    "tong tou tu tuan tui tun tuo wa wai wan wang wei wen weng wo wu xi xia xian xiang xiao xie xin xing xiong "
    "xiu xu xuan xue xun ya yan yang yao ye yi yin ying yo yong you yu yuan yue yun za zai zan zang zao ze zei "
    "zen zeng zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun "
    "zhuo zi zong zou zu zuan zui zun zuo";

const InputTables& T() { return BuiltinInputTables(); }

// Scans the keys by content, not by pointer, and gives -1 for a key that is missing, so a caller
// has to check the result before using it as a row.
int RowOf(const char* key) {
  for (int i = 0; i < T().syllables.rows; ++i)
    if (std::string(T().syllables.keys[i]) == key) return i;
  return -1;
}

std::string Utf8(std::u16string_view s) { return gbk::Utf16ToUtf8(s); }

// Byte order of the word tables: UTF-16LE, low byte first, unsigned.
bool LeLess(const char16_t* a, const char16_t* b, int n) {
  // The low byte decides before the high byte, so this is not code point order: 大 (U+5927) comes
  // before 人 (U+4EBA), because 0x27 is less than 0xBA.
  for (int i = 0; i < n; ++i) {
    unsigned la = a[i] & 0xFF, lb = b[i] & 0xFF;
    if (la != lb) return la < lb;
    unsigned ha = a[i] >> 8, hb = b[i] >> 8;
    if (ha != hb) return ha < hb;
  }
  // Equal text is not less than itself, which is what lets neighbours with the same leading
  // characters pass the order check below.
  return false;
}

// A character survives the trip through the device's code page.
bool InGbk(char16_t c) {
  std::u16string one(1, c);
  std::string narrow = gbk::FromUtf16(one);
  // The size test rules out ASCII, which takes one byte in GBK. The way back catches a character
  // that was replaced by another one during the conversion.
  return narrow.size() == 2 && gbk::ToUtf16(narrow) == one;
}

TEST(SyllableTable, HasTheFourHundredSevenKeysInOrder) {
  std::istringstream in(kAllKeys);
  std::vector<std::string> keys{std::istream_iterator<std::string>(in), {}};
  // Both sizes are asserted, not just expected, because the loop below indexes both lists up to
  // 406.
  ASSERT_EQ(T().syllables.rows, 407);
  ASSERT_EQ(keys.size(), 407u);
  for (int i = 0; i < 407; ++i) EXPECT_EQ(T().syllables.keys[i], keys[i]) << i;
}

TEST(SyllableTable, RowsAreGbkWithoutRepeatsAndAddUp) {
  int total = 0;
  int longest = 0, shortest = 1000;
  std::string longestKey, shortestKey;
  for (int i = 0; i < T().syllables.rows; ++i) {
    // The view runs to the terminating zero of the row, so its size is the number of UTF-16 units,
    // one for each character here.
    std::u16string_view row(T().syllables.values[i]);
    std::set<char16_t> seen(row.begin(), row.end());
    // The set drops repeats, so it is smaller than the row as soon as one character stands there
    // twice.
    EXPECT_EQ(seen.size(), row.size()) << T().syllables.keys[i] << " repeats a character";
    for (char16_t c : row) EXPECT_TRUE(InGbk(c)) << T().syllables.keys[i];
    int n = static_cast<int>(row.size());
    total += n;
    // The strict comparisons keep the first of several rows of equal length. The start value 1000
    // for the shortest lies above the longest row, 469, so the first row replaces it.
    if (n > longest) longest = n, longestKey = T().syllables.keys[i];
    if (n < shortest) shortest = n, shortestKey = T().syllables.keys[i];
  }
  // The sum notices a character lost from or added to a row that no other case looks at.
  EXPECT_EQ(total, 27738);
  EXPECT_EQ(longestKey, "yi");
  EXPECT_EQ(longest, 469);
  EXPECT_EQ(shortestKey, "eng");
  EXPECT_EQ(shortest, 1);
}

// An empty begins matches any row, so such a case checks the count alone.
struct RowCase {
  const char* key;
  int count;
  const char* begins;  // UTF-8
};

// googletest finds this overload by argument type and prints the key in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.key; }

class TellingRow : public testing::TestWithParam<RowCase> {};

TEST_P(TellingRow, HasItsCountAndFirstCharacters) {
  const RowCase& c = GetParam();
  int row = RowOf(c.key);
  ASSERT_GE(row, 0);
  std::u16string value(T().syllables.values[row]);
  EXPECT_EQ(static_cast<int>(value.size()), c.count);
  // A backward search from position 0 can match only at the start, so this is a prefix test that
  // does not scan the rest of the row. The message shows 60 bytes, which is 20 characters of three
  // UTF-8 bytes each.
  EXPECT_EQ(Utf8(value).rfind(c.begins, 0), 0u) << Utf8(value).substr(0, 60);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TellingRow,
    testing::Values(RowCase{"a", 8, "啊阿呵吖嗄腌锕錒"}, RowCase{"ai", 93, "爱矮挨哎碍癌艾唉哀蔼隘埃皑呆"},
                    RowCase{"hao", 73, "好号浩嚎壕郝毫豪耗貉镐昊颢灏"},
                    RowCase{"ni", 95, "你泥拟腻逆呢溺倪尼匿妮霓铌昵"},
                    RowCase{"shi", 242, "是使十时事室市石师试史式识虱"},
                    RowCase{"zhong", 74, "中重种钟肿众终盅忠仲衷踵舯螽"},
                    RowCase{"yi", 469, "一以已亿衣移依易医乙仪亦椅益"}, RowCase{"m", 3, "呒呣嘸"},
                    RowCase{"eng", 1, ""}, RowCase{"ji", 384, ""}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.key); });

// The table is given as a function, so it is fetched when the test runs. The lists first and last
// hold the words at either end in stored order; twice names the words that are stored two times.
struct WordTableCase {
  const char* name;
  const WordTable& (*table)();
  int length;
  int count;
  std::vector<const char*> first;
  std::vector<const char*> last;
  std::vector<const char*> twice;
};

void PrintTo(const WordTableCase& c, std::ostream* os) { *os << c.name; }

class WordTables : public testing::TestWithParam<WordTableCase> {};

TEST_P(WordTables, AreSortedOnTheirLeadingCharactersWithFixedEnds) {
  const WordTableCase& c = GetParam();
  const WordTable& t = c.table();
  ASSERT_EQ(t.count, c.count);
  std::map<std::u16string, int> seen;
  for (int i = 0; i < t.count; ++i) {
    std::u16string_view w(t.words[i]);
    // This has to stop the test on failure: LeLess reads a fixed number of units from both
    // neighbours and does not look for a terminator.
    ASSERT_EQ(static_cast<int>(w.size()), c.length) << i;
    for (char16_t ch : w) ASSERT_TRUE(InGbk(ch)) << i;
    if (i > 0) {
      // Only the leading characters are ordered; the last one is free. 一半 stands before 一倍
      // although the low byte of 半 (U+534A) is greater than that of 倍 (U+500D). Sorting on whole
      // words would change the order in which continuations are stored.
      ASSERT_FALSE(LeLess(t.words[i], t.words[i - 1], c.length - 1)) << Utf8(w);
    }
    ++seen[std::u16string(w)];
  }
  for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(Utf8(t.words[i]), c.first[i]);
  // The offset counts back from the end: with 3161 words and two expected ones, entries 3159 and
  // 3160 are compared.
  for (size_t i = 0; i < c.last.size(); ++i)
    EXPECT_EQ(Utf8(t.words[t.count - c.last.size() + i]), c.last[i]);
  std::set<std::string> twice;
  for (const auto& [w, n] : seen) {
    EXPECT_LE(n, 2);
    if (n == 2) twice.insert(Utf8(w));
  }
  // The sets must be equal, so an unlisted repeat fails just as a listed word that is stored only
  // once does.
  EXPECT_EQ(twice, std::set<std::string>(c.twice.begin(), c.twice.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, WordTables,
    testing::Values(
        WordTableCase{"Two", []() -> const WordTable& { return T().words2; }, 2, 16741,
                      {"一般", "一半", "一倍", "一边", "一并", "一步", "一侧", "一场"}, {"绿洲"},
                      {"同行", "便宜", "发行"}},
        WordTableCase{"Three", []() -> const WordTable& { return T().words3; }, 3, 3161,
                      {"一刀切", "一清早", "一月份"}, {"矿泉水", "绿油油"}, {"和稀泥"}},
        WordTableCase{"Four", []() -> const WordTable& { return T().words4; }, 4, 7954,
                      {"一言一行", "一清二楚", "一分为二"}, {"矿产资源", "绿化祖国"},
                      {"半个世纪", "提高警惕"}}),
    [](const testing::TestParamInfo<WordTableCase>& info) { return std::string(info.param.name); });

// ---- The syllable search on the real keys ------------------------------------

TEST(PrefixCompare, OrdersByBytesAndAcceptsPrefixes) {
  EXPECT_EQ(PrefixCompare("zh", "zhuang"), 0);
  EXPECT_EQ(PrefixCompare("zhuang", "zhuang"), 0);
  EXPECT_EQ(PrefixCompare("zhuangx", "zhuang"), 1);  // the key's end counts as 0
  // The third byte decides: 'a' is less than 'o', so the typed text sorts before the key and the
  // result is negative.
  EXPECT_EQ(PrefixCompare("zha", "zho"), -1);
  EXPECT_EQ(PrefixCompare("", "a"), 0);
}

// The expected order is not the table's. It begins with one matching row, goes backwards through
// the matches before it, then forwards through those after it: "b" gives ben, bei down to ba, then
// beng up to bu. A composition that is itself a key yields its own row alone, so "a" does not
// bring in "ai".
struct SearchCase {
  const char* composition;
  const char* rows;  // space-separated keys in result order; empty: no result
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.composition; }

class Search : public testing::TestWithParam<SearchCase> {};

TEST_P(Search, FindsTheRowsInResultOrder) {
  SyllableIndex index(T().syllables);
  const int* result = index.Search(GetParam().composition);
  std::string got;
  if (result) {
    // A zero ends the list, but zero is also the row of "a". The first entry is therefore read
    // without testing it: for "a" the list is 0 followed by the ending 0, and a plain test for
    // zero would find nothing.
    for (int i = 0; i == 0 || result[i] != 0; ++i) {
      if (!got.empty()) got += ' ';
      got += T().syllables.keys[result[i]];
    }
  }
  EXPECT_EQ(got, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Compositions, Search,
    testing::Values(
        SearchCase{"b", "ben bei bao bang ban bai ba beng bi bian biao bie bin bing bo bu"},
        SearchCase{"zh",
                   "zhan zhai zha zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu zhua zhuai zhuan "
                   "zhuang zhui zhun zhuo"},
        SearchCase{"zho", "zhou zhong"}, SearchCase{"a", "a"}, SearchCase{"e", "e"}, SearchCase{"o", "o"},
        SearchCase{"m", "m"}, SearchCase{"n", "n"}, SearchCase{"er", "er"}, SearchCase{"ji", "ji"},
        SearchCase{"shuang", "shuang"}, SearchCase{"zhuang", "zhuang"}, SearchCase{"lv", "lv"},
        SearchCase{"nv", "nv"}, SearchCase{"zhu", "zhu"}, SearchCase{"zuo", "zuo"}, SearchCase{"i", ""},
        SearchCase{"u", ""}, SearchCase{"v", ""}, SearchCase{"ng", ""}, SearchCase{"hm", ""},
        SearchCase{"lve", ""}, SearchCase{"zhuangx", ""}),
    [](const testing::TestParamInfo<SearchCase>& info) {
      // googletest does not accept an empty test name, hence the substitute for an empty
      // composition.
      std::string name = info.param.composition;
      return name.empty() ? std::string("empty") : name;
    });

}  // namespace
}  // namespace orvane
