// orvane speaks the session's language around the device, and only around it: its help and
// errors follow LANGUAGE (then LC_ALL, LC_MESSAGES, LANG), while the JSON it prints, the device's
// own texts included, is the same bytes in every language.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/orvane_run.h"

namespace {

using orvane::testing::CommandRun;
using orvane::testing::RunOrvane;

// A Chinese session: LANGUAGE names the language whatever the locale is.
constexpr const char* kChinese = "-u LC_ALL -u LC_MESSAGES LANG=C LANGUAGE=zh_CN";
// An English one: no LANGUAGE, the C locale.
constexpr const char* kEnglish = "-u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C";

struct LanguageCase {
  const char* name;
  const char* args;
  int exitCode;
  bool onStdout;
  const char* chinese;  // a part of the Chinese text
  const char* english;  // the same part in English
};

class OrvaneLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(OrvaneLanguage, SpeaksTheSessionsLanguage) {
  const LanguageCase& c = GetParam();
  const CommandRun chinese = RunOrvane(c.args, kChinese);
  const CommandRun english = RunOrvane(c.args, kEnglish);
  EXPECT_EQ(chinese.exitCode, c.exitCode);
  EXPECT_EQ(english.exitCode, c.exitCode);
  const std::string& chineseText = c.onStdout ? chinese.out : chinese.err;
  const std::string& englishText = c.onStdout ? english.out : english.err;
  EXPECT_NE(chineseText.find(c.chinese), std::string::npos) << chineseText;
  EXPECT_EQ(chineseText.find(c.english), std::string::npos) << chineseText;
  EXPECT_NE(englishText.find(c.english), std::string::npos) << englishText;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OrvaneLanguage,
    ::testing::Values(
        // The help: its words translated, its command lines and options as typed.
        LanguageCase{"Help", "--help", 0, true, "用法：orvane COMMAND ARGS...\n  orvane keys [--trace]",
                     "usage: orvane COMMAND ARGS..."},
        LanguageCase{"HelpExplains", "--help", 0, true, "按设备的键", "press the device's keys"},
        LanguageCase{"UnknownCommand", "frobnicate", 2, false, "未知命令 'frobnicate'", "unknown command 'frobnicate'"},
        LanguageCase{"MissingScript", "keys --script /nonexistent/keys.txt", 1, false, "无法读取脚本",
                     "cannot read the script"},
        LanguageCase{"CommandUsage", "enroll", 2, false, "用法：orvane enroll [--require-all] --out TABLE DIR",
                     "usage: orvane enroll [--require-all] --out TABLE DIR"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

// The JSON is for programs: not one byte of it follows the language, the device's status line
// (Chinese in any session) included.
TEST(OrvaneLanguage, JsonIsTheSameInEveryLanguage) {
  for (const char* args : {"keys N I 1", "keys --trace '#' '@' 1 Z H O"}) {
    const CommandRun chinese = RunOrvane(args, kChinese);
    const CommandRun english = RunOrvane(args, kEnglish);
    EXPECT_EQ(chinese.exitCode, 0) << args;
    EXPECT_FALSE(english.out.empty()) << args;
    EXPECT_EQ(chinese.out, english.out) << args;
  }
}

}  // namespace
