// The `orvane enroll` and `orvane recognize --templates` contracts, run as a user would: a table of
// every word, of some of the words (the others built in) and none.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/voice/enrolment_fixtures.h"

namespace orvane {
namespace {

using namespace orvane::testing;

// Runs `enroll` and `recognize` as child processes on recordings generated by the fixtures, and
// checks the JSON report, the messages and the table file. Takes go into one scratch folder,
// enroll turns them into a table in another, and recognize then reads that table with a fresh
// take. Keeping two folders means the table, the captured stderr and the test wave never mix with
// the recordings being enrolled. The failing cases also check that stdout stays empty and, where a
// table could have appeared, that none did.
struct CommandRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Takes stdout from the pipe and stderr from a file in dir, since popen carries a single stream.
// The shell empties that file at each run, so calls can share a dir without seeing older messages.
// The redirection is added after args, so args should not redirect stderr itself.
CommandRun RunOrvane(const std::string& args, const ScratchDir& dir) {
  const std::string errFile = dir.path() + "/stderr.txt";
  const std::string command = std::string(ORVANE_BIN) + " " + args + " 2>" + errFile;
  CommandRun run{-1, "", ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
  // Waiting for the child comes before opening the stderr file; read earlier, the file could still
  // be incomplete.
  const int status = pclose(pipe);
  // A shell ended by a signal has no exit code and gives -1, which matches no expected value.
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
  // The sound is a proper take of word 0, so only the file name can cause the refusal, and one
  // refused file must not stop the enrolment.
  takes.Write("hello_1.wav", Wave16(kTakeRate, WordTake(0, 0)));
  const std::string table = out.path() + "/mine.bin";
  const CommandRun run = RunOrvane("enroll --out " + table + " " + takes.path(), out);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The table is bare records with no header, so its size is exactly the template count times the
  // record size.
  EXPECT_EQ(std::filesystem::file_size(table), static_cast<uintmax_t>(kCommandTemplateCount) * kTemplateRecordSize);
  EXPECT_NE(run.out.find("{\"word\":\"帮助(bangzhu)\",\"pinyin\":\"bangzhu\",\"takes\":2,\"templates\":["
                         "{\"file\":\"bangzhu_1.wav\",\"frames\":"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"leave_one_out\":1.0000,\"leave_one_out_takes\":100"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("{\"file\":\"hello_1.wav\",\"reason\":\"name matches no word"), std::string::npos);

  // Recognised against it, a take of word 12 names word 12, marked as the user's table.
  const std::string wave = out.Write("w.wav", Wave16(kTakeRate, WordTake(12, 3)));
  // The table's path must come back in the result, which shows that this table was used and not
  // the built-in one.
  const CommandRun rec = RunOrvane("recognize --templates " + table + " " + wave, out);
  ASSERT_EQ(rec.exitCode, 0) << rec.err;
  EXPECT_NE(rec.out.find("\"word_index\":12,"), std::string::npos) << rec.out;
  EXPECT_NE(rec.out.find(" ] (我的语音)\",\"templates\":\"" + table + "\"}"), std::string::npos) << rec.out;
}

// With --require-all, a word without takes stops the enrolment: nothing is written.
TEST(EnrollCommand, RequireAllWritesNothingWhenAWordHasNoTakes) {
  // Word 20 is geshi, the word the message must name. The report is held back too, so a script
  // never sees JSON for a table that does not exist.
  ScratchDir takes, out;
  WriteTakes(takes, 1, /*without=*/20);
  const std::string table = out.path() + "/mine.bin";
  const CommandRun run = RunOrvane("enroll --require-all --out " + table + " " + takes.path(), out);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("no usable recording of geshi"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(table));
}

// Without it, the words without takes keep their built-in templates, said word by word; a take of
// an enrolled word is then recognised against the user's templates.
TEST(EnrollCommand, SomeOfTheWordsKeepTheOthersBuiltIn) {
  // Three words get good takes. The two geshi files are both unusable for different reasons, so
  // geshi must end up like a word with no files: built-in templates, zero takes, but with each
  // refusal reported.
  ScratchDir takes, out;
  const std::vector<int> enrolled = {0, 12, 30};
  for (int w : enrolled)
    for (int t = 0; t < 2; ++t) takes.Write(TakeFileName(w, std::to_string(t + 1)), Wave16(kTakeRate, WordTake(w, t)));
  // As many zero samples as the sample rate, so one second of pure silence.
  takes.Write("geshi_quiet.wav", Wave16(kTakeRate, std::vector<int16_t>(kTakeRate, 0)));
  // A good take of the right word copied to two channels, which leaves the channel count as the
  // only reason to refuse it.
  takes.Write("geshi_stereo.wav", Wave16(kTakeRate, EveryChannel(WordTake(20, 0), 2), 2));
  const std::string table = out.path() + "/mine.bin";
  const CommandRun run = RunOrvane("enroll --out " + table + " " + takes.path(), out);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // Reading the file back with the program's own loader shows that it is a valid table; both
  // tables are then encoded the same way and compared byte by byte.
  TemplateTable written;
  std::string error;
  ASSERT_TRUE(LoadTemplateTable(table, written, error)) << error;
  const std::vector<uint8_t> builtIn = EncodeTemplateTable(BuiltInTemplateTable());
  const std::vector<uint8_t> bytes = EncodeTemplateTable(written);
  // Cuts out one word's records. Words lie in index order with kTemplatesPerWord records each, so
  // word 12 starts after 12 * kTemplatesPerWord records.
  const auto record = [](const std::vector<uint8_t>& t, int word) {
    const auto begin = t.begin() + static_cast<long>(word) * kTemplatesPerWord * kTemplateRecordSize;
    return std::vector<uint8_t>(begin, begin + kTemplatesPerWord * kTemplateRecordSize);
  };
  // Collected in word order because stderr is compared whole below: a missing, extra or misplaced
  // notice fails the test.
  std::string notices;
  for (int w = 0; w < kCommandWordCount; ++w) {
    const bool own = std::find(enrolled.begin(), enrolled.end(), w) != enrolled.end();
    // Checks both directions: an enrolled word must differ from its built-in records, and every
    // other word must equal them exactly.
    EXPECT_EQ(record(bytes, w) == record(builtIn, w), !own) << "word " << w;
    if (!own)
      notices += "orvane enroll: no usable recording of " + std::string(CommandWordPinyin(w)) +
                 "; its built-in templates are kept\n";
  }
  EXPECT_EQ(run.err, notices);
  // Without takes there is nothing to leave out, so the score is null, not 0, which would read as
  // every take being misrecognised.
  EXPECT_NE(run.out.find("\"pinyin\":\"geshi\",\"takes\":0,\"templates\":[],\"built_in\":true,\"leave_one_out\":null"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("{\"word\":\"保存(baocun)\",\"pinyin\":\"baocun\",\"takes\":0,"), std::string::npos);
  EXPECT_NE(run.out.find("\"file\":\"geshi_quiet.wav\",\"reason\":\"no speech found\""), std::string::npos);
  EXPECT_NE(run.out.find("\"file\":\"geshi_stereo.wav\",\"reason\":\"2 channels at 16000 Hz, but the device "
                         "analyses one channel at 8000 or 16000 Hz (convert it to one channel at 16000 Hz)\""),
            std::string::npos)
      << run.out;
  // The enrolled words have a score of their own, and built_in tells the two kinds of entry apart.
  EXPECT_NE(run.out.find("],\"built_in\":false,\"leave_one_out\":1.0000}"), std::string::npos) << run.out;

  // Only takes 0 and 1 were enrolled, so take 3 is a recording the table has not seen.
  const std::string wave = out.Write("w.wav", Wave16(kTakeRate, WordTake(12, 3)));
  const CommandRun rec = RunOrvane("recognize --templates " + table + " " + wave, out);
  ASSERT_EQ(rec.exitCode, 0) << rec.err;
  EXPECT_NE(rec.out.find("\"word_index\":12,"), std::string::npos) << rec.out;
  // The user's mark appears even though the table also holds built-in templates.
  EXPECT_NE(rec.out.find(" (我的语音)\""), std::string::npos) << rec.out;
}

// A folder without a single usable take makes no table, whatever is asked.
TEST(EnrollCommand, NoUsableTakeAtAllWritesNothing) {
  // The name fits a word and only the sound is missing. Keeping built-in templates for all words
  // would just copy the built-in table, so this fails even without --require-all.
  ScratchDir takes, out;
  takes.Write("bangzhu_quiet.wav", Wave16(kTakeRate, std::vector<int16_t>(kTakeRate, 0)));
  const std::string table = out.path() + "/mine.bin";
  const CommandRun run = RunOrvane("enroll --out " + table + " " + takes.path(), out);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("no usable recording of any word in " + takes.path()), std::string::npos) << run.err;
  // No report is printed here, so the reason for each refused file has to reach the user through
  // stderr.
  EXPECT_NE(run.err.find("refused bangzhu_quiet.wav: no speech found"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(table));
}

// The takes are good, so the failure comes from writing alone. Stdout must be empty even so:
// unlike a finished enrolment, one whose table was not saved gives no report.
TEST(EnrollCommand, ATableThatCannotBeWrittenIsNamedWithTheSystemsReason) {
  ScratchDir takes, out;
  WriteTakes(takes, 1);
  std::filesystem::create_directory(out.path() + "/folder.bin");
  out.Write("file", "a file where a folder should be");
  struct Case {
    std::string table;
    const char* reason;
  };
  // The first path is itself a folder; the second has a regular file where its parent folder
  // should be. The system gives a different reason for each, and the message must pass it on.
  for (const Case& c : {Case{out.path() + "/folder.bin", "Is a directory"},
                        Case{out.path() + "/file/mine.bin", "Not a directory"}}) {
    const CommandRun run = RunOrvane("enroll --out " + c.table + " " + takes.path(), out);
    EXPECT_EQ(run.exitCode, 1) << c.table;
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("orvane enroll: " + c.table + ": cannot be written: " + c.reason), std::string::npos)
        << run.err;
  }
}

// Separates the two failure codes: 2 for a command line that is incomplete, 1 for a complete one
// whose work fails.
TEST(EnrollCommand, MistakesAndDamagedTables) {
  ScratchDir out;
  // Each of these three lacks one part: the --out option, the folder of takes, and the table's
  // name.
  EXPECT_EQ(RunOrvane("enroll " + out.path(), out).exitCode, 2);
  EXPECT_EQ(RunOrvane("enroll --out t.bin", out).exitCode, 2);
  EXPECT_EQ(RunOrvane("recognize --templates", out).exitCode, 2);
  const std::string wave = out.Write("w.wav", Wave16(kTakeRate, WordTake(12, 3)));
  const std::string damaged = out.Write("damaged.bin", std::string(100, 'x'));
  // The wave is a good take, so the damaged table is the only cause of failure and must be named
  // in the message.
  const CommandRun run = RunOrvane("recognize --templates " + damaged + " " + wave, out);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find(damaged), std::string::npos) << run.err;
}

}  // namespace
}  // namespace orvane
