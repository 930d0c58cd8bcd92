// The `orvane` command-line contract for keys, help, version and mistakes, run as a user would
// run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct CommandRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs orvane through the shell (so arguments are quoted as a user quotes them), keeping stdout
// and stderr apart.
CommandRun RunOrvane(const std::string& args) {
  const std::filesystem::path errFile =
      std::filesystem::temp_directory_path() / ("orvane_cli_err_" + std::to_string(getpid()));
  const std::string command = std::string(ORVANE_BIN) + " " + args + " 2>" + errFile.string();
  CommandRun run{-1, "", ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  std::stringstream text;
  text << err.rdbuf();
  run.err = text.str();
  std::filesystem::remove(errFile);
  return run;
}

constexpr int kUsageError = 2;

TEST(KeysCommand, TracePrintsOneObjectPerKey) {
  EXPECT_EQ(RunOrvane("keys --trace '#' '@' 2 H I").out,
            "{\"key\": \"#\", \"screen\": \"\", \"status\": \"△英文小写: <就绪>\", \"closed\": false}\n"
            "{\"key\": \"@\", \"screen\": \"\", \"status\": \"  1.中文输入 2.英文输入 3.标点符号 4.特殊字符 5.移动光标\", \"closed\": false}\n"
            "{\"key\": \"2\", \"screen\": \"\", \"status\": \"　英文小写: <就绪>\", \"closed\": false}\n"
            "{\"key\": \"H\", \"screen\": \"h\", \"status\": \"　英文小写: <就绪>\", \"closed\": false}\n"
            "{\"key\": \"I\", \"screen\": \"hi\", \"status\": \"　英文小写: <就绪>\", \"closed\": false}\n");
}

TEST(KeysCommand, WithoutTracePrintsTheEndStateWithLineBreaksEscaped) {
  EXPECT_EQ(RunOrvane("keys A '#' % =").out,
            "{\"key\": \"=\", \"screen\": \"a\\r\\n\", \"status\": \"　英文小写: <就绪>\", \"closed\": true}\n");
}

TEST(KeysCommand, PanesDeclineHeadless) {
  EXPECT_EQ(RunOrvane("keys A '$F'").out,
            "{\"key\": \"$F\", \"screen\": \"a\", \"status\": \"　英文小写: <就绪>\", \"closed\": false}\n");
}

// Every key the device has is taken, and the help names each of them.
TEST(KeysCommand, TakesEveryKeyOfTheDeviceAndTheHelpNamesThem) {
  std::string keys;
  for (char c = 'A'; c <= 'Z'; ++c) keys += std::string(" ") + c;
  for (char c = '0'; c <= '9'; ++c) keys += std::string(" ") + c;
  keys += " '#' '@' '^' '%' '$F' '$V' =";
  const CommandRun run = RunOrvane("keys" + keys);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("\"closed\": true"), std::string::npos);

  const std::string help = RunOrvane("--help").out;
  for (const char* key : {"A ... Z", "0 ... 9", "  #  ", "  @  ", "  ^  ", "  %  ", "  =  ", "  $F  ", "  $V  "})
    EXPECT_NE(help.find(key), std::string::npos) << key;
  for (const char* meaning : {"space", "backspace", "line break", "main menu", "close the device", "face pane",
                              "voice pane", "next page", "previous page"})
    EXPECT_NE(help.find(meaning), std::string::npos) << meaning;
}

struct CliCase {
  const char* name;
  std::string args;
  int exitCode;
  std::string outStart;  // what stdout starts with ("" when it must stay empty)
  std::string errHas;    // a part of stderr ("" when it must stay empty)
};

void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class CommandLine : public testing::TestWithParam<CliCase> {};

TEST_P(CommandLine, ExitCodeAndStreams) {
  const CliCase& c = GetParam();
  const CommandRun run = RunOrvane(c.args);
  EXPECT_EQ(run.exitCode, c.exitCode);
  if (c.outStart.empty()) {
    EXPECT_EQ(run.out, "");
  } else {
    EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart) << run.out;
  }
  if (c.errHas.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orvane, CommandLine,
    testing::Values(
        CliCase{"HelpOnStdout", "--help", 0, "usage: orvane COMMAND", ""},
        CliCase{"ShortHelpOnStdout", "-h", 0, "usage: orvane COMMAND", ""},
        CliCase{"Version", "--version", 0, std::string("orvane ") + ORVANE_VERSION + "\n", ""},
        CliCase{"NoCommandIsAnError", "", kUsageError, "", "usage: orvane COMMAND"},
        CliCase{"UnknownCommandIsNamed", "frobnicate A", kUsageError, "", "unknown command 'frobnicate'"},
        CliCase{"UnknownOptionIsNamed", "--verbose", kUsageError, "", "unknown command '--verbose'"},
        CliCase{"LowerCaseKeyIsNamed", "keys h i", kUsageError, "", "unknown key 'h'"},
        CliCase{"LaterBadKeyStopsBeforeAnyKey", "keys --trace H I j", kUsageError, "", "unknown key 'j'"},
        CliCase{"UnknownPaneKey", "keys '$X'", kUsageError, "", "unknown key '$X'"},
        CliCase{"DollarAloneIsNoKey", "keys A '$'", kUsageError, "", "unknown key '$'"},
        CliCase{"EmptyKey", "keys A ''", kUsageError, "", "unknown key ''"},
        CliCase{"QuoteKey", "keys '\"'", kUsageError, "", "unknown key '\"'"},
        CliCase{"TwoLettersAreNoKey", "keys AB", kUsageError, "", "unknown key 'AB'"},
        CliCase{"TraceOnlyFirst", "keys A --trace", kUsageError, "", "unknown key '--trace'"},
        CliCase{"NoKeysShowsTheFirstState", "keys", 0, "{\"key\": \"\", \"screen\": \"\"", ""}),
    [](const testing::TestParamInfo<CliCase>& info) { return std::string(info.param.name); });

}  // namespace
