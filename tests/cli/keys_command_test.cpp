// The `orvane keys` output contract, run as a user would run it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

std::string RunOrvane(const std::string& args) {
  std::string command = std::string(ORVANE_BIN) + " " + args;
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  pclose(pipe);
  return out;
}

TEST(KeysCommand, TracePrintsOneObjectPerKey) {
  EXPECT_EQ(RunOrvane("keys --trace '#' '@' 2 H I"),
            "{\"key\": \"#\", \"screen\": \"\", \"status\": \"△英文小写: <就绪>\", \"closed\": false}\n"
            "{\"key\": \"@\", \"screen\": \"\", \"status\": \"  1.中文输入 2.英文输入 3.标点符号 4.特殊字符 5.移动光标\", \"closed\": false}\n"
            "{\"key\": \"2\", \"screen\": \"\", \"status\": \"　英文小写: <就绪>\", \"closed\": false}\n"
            "{\"key\": \"H\", \"screen\": \"h\", \"status\": \"　英文小写: <就绪>\", \"closed\": false}\n"
            "{\"key\": \"I\", \"screen\": \"hi\", \"status\": \"　英文小写: <就绪>\", \"closed\": false}\n");
}

TEST(KeysCommand, WithoutTracePrintsTheEndStateWithLineBreaksEscaped) {
  EXPECT_EQ(RunOrvane("keys A '#' % '' '\"' ="),
            "{\"key\": \"=\", \"screen\": \"a\\r\\n\", \"status\": \"　英文小写: <就绪>\", \"closed\": true}\n");
}

TEST(KeysCommand, PanesDeclineHeadless) {
  EXPECT_EQ(RunOrvane("keys A '$F'"),
            "{\"key\": \"$F\", \"screen\": \"a\", \"status\": \"　英文小写: <就绪>\", \"closed\": false}\n");
}

}  // namespace
