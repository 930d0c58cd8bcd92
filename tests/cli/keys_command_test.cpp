// The `orvane` command-line contract for keys, help, version and mistakes, run as a user would
// run it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/orvane_run.h"

namespace {

using orvane::testing::CommandRun;
using orvane::testing::RunOrvane;
using orvane::testing::ScratchFolder;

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

// A key script replays a session: the same JSON as the same keys on the command line, traced or
// not, whatever comments and blank lines the script holds.
class KeysScript : public testing::TestWithParam<const char*> {};

TEST_P(KeysScript, PrintsWhatTheSameKeysOnTheCommandLinePrint) {
  const std::vector<std::string> keys = {"#", "@", "1", "Z", "H", "O", "2", "#", "#", "Q", "@", "%", "#", "3", "1", "="};
  std::string script = "# a session\n\n";
  std::string arguments;
  for (const std::string& key : keys) {
    script += "  " + key + "\r\n# next\n";
    arguments += " '" + key + "'";
  }
  ScratchFolder folder;
  const std::string path = folder.Write("session.keys", script);
  const std::string trace = GetParam();
  const CommandRun fromScript = RunOrvane("keys " + trace + " --script " + path);
  const CommandRun fromArguments = RunOrvane("keys " + trace + arguments);
  EXPECT_EQ(fromScript.exitCode, 0) << fromScript.err;
  EXPECT_EQ(fromScript.err, "");
  EXPECT_EQ(fromScript.out, fromArguments.out);
  EXPECT_NE(fromScript.out.find("\"closed\": true"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Orvane, KeysScript, testing::Values("", "--trace"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param[0] ? "Traced" : "EndStateOnly");
                         });

struct ScriptFault {
  const char* name;
  std::string script;  // written to the scratch folder as bad.keys; empty: no file at all
  std::string args;    // after "keys", with @SCRIPT@ standing for the script's path
  int exitCode;
  std::string err;  // all of stderr, with @SCRIPT@ standing for the script's path
};

void PrintTo(const ScriptFault& c, std::ostream* os) { *os << c.name; }

class KeysScriptFault : public testing::TestWithParam<ScriptFault> {};

std::string WithPath(std::string text, const std::string& path) {
  const std::string mark = "@SCRIPT@";
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + path.size()))
    text.replace(at, mark.size(), path);
  return text;
}

TEST_P(KeysScriptFault, RefusedBeforeAnyKeyNamingFileAndLine) {
  const ScriptFault& c = GetParam();
  ScratchFolder folder;
  const std::string path = c.script.empty() ? folder.Path("missing.keys") : folder.Write("bad.keys", c.script);
  const CommandRun run = RunOrvane("keys " + WithPath(c.args, path));
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, WithPath(c.err, path));
}

INSTANTIATE_TEST_SUITE_P(
    Orvane, KeysScriptFault,
    testing::Values(
        ScriptFault{"UnknownKeyNamesTheLine", "# fine\nA\n\nb\n", "--script @SCRIPT@", kUsageError,
                    "orvane keys: @SCRIPT@:4: unknown key 'b' (orvane --help lists the keys)\n"},
        ScriptFault{"KeyAndCommentOnOneLine", "A # the letter\n", "--trace --script @SCRIPT@", kUsageError,
                    "orvane keys: @SCRIPT@:1: unknown key 'A # the letter' (orvane --help lists the keys)\n"},
        ScriptFault{"MissingScript", "", "--script @SCRIPT@", 1, "orvane keys: cannot read the script @SCRIPT@\n"},
        ScriptFault{"FolderAsScript", "", "--script /tmp", 1, "orvane keys: cannot read the script /tmp\n"},
        ScriptFault{"ScriptAndKeys", "A\n", "--script @SCRIPT@ B", kUsageError,
                    "orvane keys: give the keys either in the script or on the command line, not both\n"},
        ScriptFault{"ScriptWithoutFile", "A\n", "--script", kUsageError,
                    "usage: orvane keys [--trace] [--script FILE] [--screenshot OUT.png] KEY...\n"},
        ScriptFault{"ScreenshotWithoutFile", "A\n", "--screenshot", kUsageError,
                    "usage: orvane keys [--trace] [--script FILE] [--screenshot OUT.png] KEY...\n"}),
    [](const testing::TestParamInfo<ScriptFault>& info) { return std::string(info.param.name); });

TEST(KeysCommand, ScreenshotThatCannotBeWrittenFailsAfterTheJson) {
  const CommandRun run = RunOrvane("keys --screenshot /nonexistent/folder/shot.png A");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "orvane keys: could not write the screenshot /nonexistent/folder/shot.png\n");
}

// Run by its bare name through PATH, from another folder, as an installed program is: it still
// finds the module beside it.
TEST(KeysCommand, ScreenshotModuleIsFoundWhenRunByNameThroughPath) {
  const ScratchFolder scratch;
  const std::filesystem::path program(ORVANE_BIN);
  const std::string shot = scratch.path() + "/shot.png";
  const std::string command = "cd " + scratch.path() + " && PATH=" + program.parent_path().string() + ":$PATH " +
                              program.filename().string() + " keys --screenshot " + shot + " A >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(shot));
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
