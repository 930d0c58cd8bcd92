// The `orvane` command-line contract for keys, help, version and mistakes, run as a user would
// run it.
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cli/orvane_run.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_ADDRESS_SANITIZER
#endif
#endif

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
        ScriptFault{"MissingScript", "", "--script @SCRIPT@", 1,
                    "orvane keys: cannot read the script @SCRIPT@: No such file or directory\n"},
        ScriptFault{"FolderAsScript", "", "--script /tmp", 1, "orvane keys: cannot read the script /tmp: Is a directory\n"},
        ScriptFault{"DeviceAsScript", "", "--script /dev/zero", 1,
                    "orvane keys: cannot read the script /dev/zero: not a regular file (a character device)\n"},
        // However long the line, the message quotes its first 80 characters and says how long it was.
        ScriptFault{"LongLineQuotedFromItsStart", "A\n" + std::string(10'485'760, 'A') + "\nB\n", "--trace --script @SCRIPT@",
                    kUsageError,
                    "orvane keys: @SCRIPT@:2: unknown key '" + std::string(80, 'A') +
                        "'... (10485760 bytes) (orvane --help lists the keys)\n"},
        ScriptFault{"FileOfNulBytes", std::string(10'000'000, '\0'), "--script @SCRIPT@", kUsageError, [] {
                      std::string err = "orvane keys: @SCRIPT@:1: unknown key '";
                      for (int i = 0; i < 80; ++i) err += "\\x00";
                      return err + "'... (10000000 bytes) (orvane --help lists the keys)\n";
                    }()},
        ScriptFault{"ScriptAndKeys", "A\n", "--script @SCRIPT@ B", kUsageError,
                    "orvane keys: give the keys either in the script or on the command line, not both\n"},
        ScriptFault{"ScriptWithoutFile", "A\n", "--script", kUsageError,
                    "usage: orvane keys [--trace] [--script FILE] [--screenshot OUT.png] KEY...\n"},
        ScriptFault{"ScreenshotWithoutFile", "A\n", "--screenshot", kUsageError,
                    "usage: orvane keys [--trace] [--script FILE] [--screenshot OUT.png] KEY...\n"}),
    [](const testing::TestParamInfo<ScriptFault>& info) { return std::string(info.param.name); });

// A FIFO as the script is refused at once: nothing would ever be written to it.
TEST(KeysCommand, FifoAsScriptIsRefusedWithoutWaiting) {
  const ScratchFolder folder;
  const std::string fifo = folder.Path("session.keys");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const CommandRun run = RunOrvane("keys --script " + fifo);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "orvane keys: cannot read the script " + fifo + ": not a regular file (a FIFO)\n");
}

struct ChildRun {
  int exitCode = -1;
  long peakKb = 0;  // the most memory the program held at once (VmHWM)
  std::string err;
};

// The program's own peak, read from /proc at its exit while ptrace holds it there: the rusage of a
// forked child would also count the pages of the test it was forked from.
long PeakAtExitKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// `orvane ARGS` in a process of its own (with at most `addressSpace` bytes of address space when
// not 0), stdout thrown away; its exit code, peak memory and stderr.
ChildRun RunMeasured(const std::vector<std::string>& args, rlim_t addressSpace = 0) {
  const ScratchFolder folder;
  const std::string errPath = folder.Path("err");
  std::vector<char*> argv = {const_cast<char*>(ORVANE_BIN)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open("/dev/null", O_WRONLY);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    const rlimit limit{addressSpace, addressSpace};
    if (addressSpace != 0 && setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(126);
    raise(SIGSTOP);
    execv(ORVANE_BIN, argv.data());
    _exit(127);
  }
  ChildRun run;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return run;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
  ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  while (waitpid(pid, &status, 0) == pid) {
    if (WIFEXITED(status)) {
      run.exitCode = WEXITSTATUS(status);
      break;
    }
    if (WIFSIGNALED(status)) break;
    int signal = WSTOPSIG(status);
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      run.peakKb = PeakAtExitKb(pid);
      signal = 0;
    }
    // The stop after exec is the tracer's, not the program's.
    if (signal == SIGTRAP) signal = 0;
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(signal)));
  }
  std::ifstream err(errPath);
  run.err.assign(std::istreambuf_iterator<char>(err), {});
  return run;
}

// A script is played a key at a time and forgotten: one of 32 MB (six million keys and a comment
// line of 8 MB) runs in the memory of a script of two hundred keys.
TEST(KeysCommand, ScriptOfAnyLengthRunsInTheMemoryOfAShortOne) {
#ifdef ORVANE_ADDRESS_SANITIZER
  GTEST_SKIP() << "the leak check cannot run in a program held by ptrace, and the sanitizer's memory is not the tool's";
#endif
  const ScratchFolder folder;
  std::string pairs;
  for (int i = 0; i < 100; ++i) pairs += "A\n%\n";
  const std::string shortScript = folder.Write("short.keys", pairs);
  const std::string longScript = folder.Path("long.keys");
  {
    std::ofstream script(longScript, std::ios::binary);
    for (int i = 0; i < 30'000; ++i) script << pairs;
    script << "# " << std::string(8 << 20, 'x') << "\n";
  }
  const ChildRun reference = RunMeasured({"keys", "--script", shortScript});
  const ChildRun measured = RunMeasured({"keys", "--script", longScript});
  ASSERT_EQ(reference.exitCode, 0) << reference.err;
  ASSERT_EQ(measured.exitCode, 0) << measured.err;
  constexpr long kAllowedGrowthKb = 8 << 10;
  EXPECT_LT(measured.peakKb, reference.peakKb + kAllowedGrowthKb)
      << "short script " << reference.peakKb << " kB, long script " << measured.peakKb << " kB";
}

// The least address space (in steps of 8 MB) `orvane keys` starts in with a one-key script.
rlim_t LeastAddressSpace(const ScratchFolder& folder) {
  const std::string tiny = folder.Write("tiny.keys", "A\n");
  for (rlim_t megabytes = 16; megabytes <= 1024; megabytes += 8)
    if (RunMeasured({"keys", "--script", tiny}, megabytes << 20).exitCode == 0) return megabytes << 20;
  return 0;
}

// Typing more than the screen takes stops at the screen's limit, as on the device: 24 million
// letters run in the address space of one key and 8 MB more.
TEST(KeysCommand, TypingAnyAmountRunsInTheMemoryOfOneKey) {
#ifdef ORVANE_ADDRESS_SANITIZER
  GTEST_SKIP() << "the sanitizer's own memory needs more address space than the limit leaves";
#endif
  const ScratchFolder folder;
  const rlim_t least = LeastAddressSpace(folder);
  ASSERT_NE(least, 0u);
  const std::string typing = folder.Path("typing.keys");
  {
    std::ofstream script(typing, std::ios::binary);
    const std::string letters = [] {
      std::string block;
      for (int i = 0; i < 1000; ++i) block += "A\n";
      return block;
    }();
    for (int i = 0; i < 24'000; ++i) script << letters;
  }
  const ChildRun run = RunMeasured({"keys", "--script", typing}, least + (8 << 20));
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// Memory that runs out (here a results file larger than the memory left) is said, with exit
// status 1, instead of an abort.
TEST(Orvane, MemoryThatRunsOutIsSaidNotAnAbort) {
#ifdef ORVANE_ADDRESS_SANITIZER
  GTEST_SKIP() << "the sanitizer's own memory needs more address space than the limit leaves";
#endif
  const ScratchFolder folder;
  const rlim_t least = LeastAddressSpace(folder);
  ASSERT_NE(least, 0u);
  const std::string results = folder.Write("results.json", std::string(64 << 20, ' '));
  const ChildRun run = RunMeasured({"evaluate", "merge", results}, least + (8 << 20));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "orvane evaluate: out of memory\n");
}

TEST(KeysCommand, ScreenshotThatCannotBeWrittenFailsAfterTheJson) {
  const CommandRun run = RunOrvane("keys --screenshot /nonexistent/folder/shot.png A");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "orvane keys: could not write the screenshot /nonexistent/folder/shot.png: No such file or directory\n");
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
        CliCase{"LongKeyQuotedFromItsStart", "keys " + std::string(100'000, 'A'), kUsageError, "",
                "unknown key '" + std::string(80, 'A') + "'... (100000 bytes) (orvane"},
        CliCase{"ControlBytesShownEscaped", "keys \"$(printf 'A\\tB')\"", kUsageError, "", "unknown key 'A\\x09B'"},
        CliCase{"NoKeysShowsTheFirstState", "keys", 0, "{\"key\": \"\", \"screen\": \"\"", ""}),
    [](const testing::TestParamInfo<CliCase>& info) { return std::string(info.param.name); });

}  // namespace
