/*
 * Keeps each word as one UTF-8 entry and serves it in two forms: the pinyin, cut out as a view
 * into the entry, and the whole entry in GBK, converted once on first use. An index outside the
 * table falls back to word 0 in both, whereas the search by pinyin answers -1.
 */
#include "voice/command_words.h"

#include <array>
#include <string_view>

#include "codepage/gbk.h"

namespace orvane {

namespace {

// Shown exactly as stored, 33 included.
constexpr std::array<std::string_view, kCommandWordCount> kWordsUtf8 = {
    "帮助(bangzhu)",  "保存(baocun)",     "背景(beijing)",  "编辑(bianji)",     "表格(biaoge)",
    "比例(bili)",     "菜单(caidan)",     "插入(charu)",    "查找(chazhao)",    "程序(chengxu)",
    "撤销(chexiao)",  "窗口(chuangkou)",  "大纲(dagang)",   "打开(dakai)",      "打印(dayin)",
    "定位(dingwei)",  "段落(duanluo)",    "对象(duixiang)", "发音(fayin)",      "符号(fuhao)",
    "格式(geshi)",    "工具(gongju)",     "关闭(guanbi)",   "还原(huanyuan)",   "开始(kaishi)",
    "拷贝(kaobei)",   "框架(kuangjia)",   "另存(lingcun)",  "粘贴(niantie)",    "全屏(quanping)",
    "全选(quanxuan)", "删除(shanchu)",    "设置(shezhi)",   "试图(shitu)",      "书签(shuqian)",
    "数字(shuzi)",    "缩小(suoxiao)",    "替换(tihuan)",   "退出(tuichu)",     "图片(tupian)",
    "文件(wenjian)",  "项目(xiangmu)",    "响应(xiangying)", "显示(xianshi)",   "新建(xinjian)",
    "样式(yangshi)",  "页面(yemian)",     "预览(yulan)",    "主题(zhuti)",      "字体(ziti)",
};

// Indices outside the table name the first word.
int KnownOrFirst(int index) { return index < 0 || index >= kCommandWordCount ? 0 : index; }

}  // namespace

std::string_view CommandWordPinyin(int index) {
  const std::string_view word = kWordsUtf8[KnownOrFirst(index)];
  const size_t open = word.find('(');
  // The 2 leaves out both parentheses: "打开(dakai)" is 13 bytes with '(' at 6, so 13 - 6 - 2 = 5
  // bytes from byte 7 give "dakai".
  return word.substr(open + 1, word.size() - open - 2);
}

int CommandWordOfPinyin(std::string_view pinyin) {
  // The comparison is exact, so capitals do not match; WordOfTakeFile lowers the file name first.
  for (int i = 0; i < kCommandWordCount; ++i)
    if (CommandWordPinyin(i) == pinyin) return i;
  return -1;
}

const std::string& CommandWord(int index) {
  static const std::array<std::string, kCommandWordCount> gbkWords = [] {
    std::array<std::string, kCommandWordCount> words;
    for (int i = 0; i < kCommandWordCount; ++i) words[i] = gbk::FromUtf8(kWordsUtf8[i]);
    return words;
  }();
  return gbkWords[KnownOrFirst(index)];
}

}  // namespace orvane
