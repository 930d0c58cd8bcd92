// The `orvane enroll` and `orvane recognize --templates` contracts, run as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/voice/enrolment_fixtures.h"

namespace orvane {
namespace {

using namespace orvane::testing;

struct CommandRun {
  int exitCode;
  std::string out;
  std::string err;
};

CommandRun RunOrvane(const std::string& args, const ScratchDir& dir) {
  const std::string errFile = dir.path() + "/stderr.txt";
  const std::string command = std::string(ORVANE_BIN) + " " + args + " 2>" + errFile;
  CommandRun run{-1, "", ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* f = std::fopen(errFile.c_str(), "rb")) {
    while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) run.err.append(buf.data(), n);
    std::fclose(f);
  }
  return run;
}

TEST(EnrollCommand, WritesTheTableAndReportsWhatWentIn) {
  ScratchDir takes, out;
  WriteTakes(takes, 2);
  takes.Write("hello_1.wav", Wave16(kTakeRate, WordTake(0, 0)));
  const std::string table = out.path() + "/mine.bin";
  const CommandRun run = RunOrvane("enroll --out " + table + " " + takes.path(), out);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(std::filesystem::file_size(table), static_cast<uintmax_t>(kCommandTemplateCount) * kTemplateRecordSize);
  EXPECT_NE(run.out.find("{\"word\":\"帮助(bangzhu)\",\"pinyin\":\"bangzhu\",\"takes\":2,\"templates\":["
                         "{\"file\":\"bangzhu_1.wav\",\"frames\":"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"leave_one_out\":1.0000,\"leave_one_out_takes\":100"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("{\"file\":\"hello_1.wav\",\"reason\":\"name matches no word"), std::string::npos);

  // Recognised against it, a take of word 12 names word 12, marked as the user's table.
  const std::string wave = out.Write("w.wav", Wave16(kTakeRate, WordTake(12, 3)));
  const CommandRun rec = RunOrvane("recognize --templates " + table + " " + wave, out);
  ASSERT_EQ(rec.exitCode, 0) << rec.err;
  EXPECT_NE(rec.out.find("\"word_index\":12,"), std::string::npos) << rec.out;
  EXPECT_NE(rec.out.find(" ] (我的语音)\",\"templates\":\"" + table + "\"}"), std::string::npos) << rec.out;
}

TEST(EnrollCommand, AWordWithoutTakesWritesNothing) {
  ScratchDir takes, out;
  WriteTakes(takes, 1, /*without=*/20);
  const std::string table = out.path() + "/mine.bin";
  const CommandRun run = RunOrvane("enroll --out " + table + " " + takes.path(), out);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("no usable recording of geshi"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(table));
}

TEST(EnrollCommand, ATableThatCannotBeWrittenIsNamedWithTheSystemsReason) {
  ScratchDir takes, out;
  WriteTakes(takes, 1);
  std::filesystem::create_directory(out.path() + "/folder.bin");
  out.Write("file", "a file where a folder should be");
  struct Case {
    std::string table;
    const char* reason;
  };
  for (const Case& c : {Case{out.path() + "/folder.bin", "Is a directory"},
                        Case{out.path() + "/file/mine.bin", "Not a directory"}}) {
    const CommandRun run = RunOrvane("enroll --out " + c.table + " " + takes.path(), out);
    EXPECT_EQ(run.exitCode, 1) << c.table;
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("orvane enroll: " + c.table + ": cannot be written: " + c.reason), std::string::npos)
        << run.err;
  }
}

TEST(EnrollCommand, MistakesAndDamagedTables) {
  ScratchDir out;
  EXPECT_EQ(RunOrvane("enroll " + out.path(), out).exitCode, 2);
  EXPECT_EQ(RunOrvane("enroll --out t.bin", out).exitCode, 2);
  EXPECT_EQ(RunOrvane("recognize --templates", out).exitCode, 2);
  const std::string wave = out.Write("w.wav", Wave16(kTakeRate, WordTake(12, 3)));
  const std::string damaged = out.Write("damaged.bin", std::string(100, 'x'));
  const CommandRun run = RunOrvane("recognize --templates " + damaged + " " + wave, out);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find(damaged), std::string::npos) << run.err;
}

}  // namespace
}  // namespace orvane
