// Key scripts: what reads as a key, what as a comment, what is refused, and that what a recorder
// writes reads back as the same keys.
#include "textentry/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

struct ReadCase {
  const char* name;
  std::string text;
  std::vector<std::string> keys;
};

class KeyScriptReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(KeyScriptReads, TheKeysOfTheScript) {
  KeyScript script;
  KeyScriptError error;
  ASSERT_TRUE(ParseKeyScript(GetParam().text, script, error)) << error.line << ": " << error.message;
  EXPECT_EQ(script.keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyScriptReads,
    ::testing::Values(
        ReadCase{"Empty", "", {}},
        ReadCase{"OneKeyPerLine", "H\nI\n", {"H", "I"}},
        ReadCase{"NoFinalNewline", "H\nI", {"H", "I"}},
        ReadCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBFH\nI\n", {"H", "I"}},
        ReadCase{"CrLfAndBlanksAround", "  H \r\n\tI\t\r\n", {"H", "I"}},
        ReadCase{"BlankLinesSkipped", "\n\nA\n   \n\nB\n", {"A", "B"}},
        ReadCase{"LoneHashIsTheKey", "#\n@\n  #  \n", {"#", "@", "#"}},
        ReadCase{"CommentsOfEveryShape", "# a note\n#note\n##\n   # indented\nA\n#\t\n", {"A", "#"}},
        ReadCase{"EverySignAndPaneKey", "@\n^\n%\n=\n$F\n$V\n0\n9\nZ\n", {"@", "^", "%", "=", "$F", "$V", "0", "9", "Z"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefuseCase {
  const char* name;
  std::string text;
  int line;
  std::string message;
};

class KeyScriptRefuses : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(KeyScriptRefuses, NamingTheLine) {
  KeyScript script;
  KeyScriptError error;
  EXPECT_FALSE(ParseKeyScript(GetParam().text, script, error));
  EXPECT_EQ(error.line, GetParam().line);
  EXPECT_EQ(error.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyScriptRefuses,
    ::testing::Values(RefuseCase{"LowerCaseLetter", "A\nb\n", 2, "unknown key 'b'"},
                      RefuseCase{"TwoKeysOnALine", "# keys\n\nA B\n", 3, "unknown key 'A B'"},
                      RefuseCase{"KeyWithTrailingComment", "A # first\n", 1, "unknown key 'A # first'"},
                      RefuseCase{"ControlBytesShownEscaped", "A\n\x01\x7f\n", 2, "unknown key '\\x01\\x7f'"},
                      RefuseCase{"PaneKeyLowerCase", "$f\n", 1, "unknown key '$f'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyScript, WhatARecorderWritesReadsBackAsTheSameKeys) {
  const std::vector<std::string> keys = {"#", "@", "1", "Z", "H", "O", "#", "#", "$V", "="};
  const std::string header = KeyScriptComment("recorded on the device\n\nsecond line");
  EXPECT_EQ(header, "# recorded on the device\n##\n# second line\n");
  std::string text = header;
  for (const std::string& key : keys) text += KeyScriptLine(key);
  text += KeyScriptComment("");
  KeyScript script;
  KeyScriptError error;
  ASSERT_TRUE(ParseKeyScript(text, script, error)) << error.message;
  EXPECT_EQ(script.keys, keys);
}

}  // namespace
}  // namespace orvane
