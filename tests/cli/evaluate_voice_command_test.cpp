// `orvane evaluate voice` on recordings the test makes, against a template table made from those
// very recordings, so that every answer is known: exact counts, the confusion matrix, and the
// manifests, files and tables it refuses.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/evaluation_runs.h"
#include "tests/cli/orvane_run.h"
#include "tests/voice/wave_fixtures.h"
#include "voice/command_templates.h"
#include "voice/feature_sequence.h"
#include "voice/wave_clip.h"

namespace orvane {
namespace {

using testing::CommandRun;
using testing::InFolder;
using testing::RunOrvane;
using testing::ScratchFolder;

constexpr uint32_t kRate = 16000;
constexpr uint32_t kSilence = 4000;
constexpr uint32_t kToneSamples = 6000;
// Three recordings told apart by their pitch; the table makes tone t word t.
constexpr double kToneHz[] = {300.0, 1100.0, 2600.0};

std::string ToneWave(double hz) { return orvane::testing::Wave16(kRate, orvane::testing::ToneBurst(kRate, hz, kSilence, kToneSamples)); }

std::string Le32(int32_t v) { return orvane::testing::U32(static_cast<uint32_t>(v)); }

// A table whose four templates of word t (t < 3) are tone t's own spectrogram, so that tone t
// aligns with them at no cost; every other word has one loud frame, far from every tone.
std::string TableOfTones(const ScratchFolder& folder) {
  std::string bytes;
  for (int record = 0; record < kCommandTemplateCount; ++record) {
    const int word = record / 4;
    std::string values(kTemplateFrameCap * kBandsPerFrame, '\xff');
    int32_t frames = 1;
    if (word < 3) {
      WaveClip clip;
      EXPECT_TRUE(clip.Load(folder.Write("table_source.wav", ToneWave(kToneHz[word]))));
      const FeatureSequence features = ExtractFeatures(clip);
      frames = static_cast<int32_t>(std::min<uint32_t>(features.frameCount, kTemplateFrameCap));
      EXPECT_GT(frames, 1);
      values.assign(values.size(), '\0');
      std::memcpy(values.data(), features.values.data(), static_cast<size_t>(frames) * kBandsPerFrame);
    }
    bytes += Le32(word) + Le32(frames) + values;
  }
  return bytes;
}

QJsonObject Parse(const std::string& out) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
}

TEST(EvaluateVoice, CountsAnswersAndConfusionsAgainstAKnownTable) {
  ScratchFolder folder;
  const std::string table = folder.Write("tones.bin", TableOfTones(folder));
  folder.Write("list/takes/low.wav", ToneWave(kToneHz[0]));
  folder.Write("list/takes/mid.wav", ToneWave(kToneHz[1]));
  const std::string high = folder.Write("elsewhere/high.wav", ToneWave(kToneHz[2]));
  folder.Write("list/takes/eight_bit.wav",
               orvane::testing::Riff("WAVE", orvane::testing::Chunk("fmt ", orvane::testing::FormatBody(1, 1, kRate, 8)) +
                                                 orvane::testing::Chunk("data", std::string(8000, '\x80'))));
  const std::string manifest = folder.Write("list/takes.tsv",
                                            "# file\texpected\n"
                                            "takes/low.wav\tbangzhu\n"
                                            "takes/mid.wav\t1\n"
                                            "\n" +
                                                high + "\tBaoCun\n"
                                                "takes/eight_bit.wav\t3\n");

  const CommandRun run = RunOrvane("evaluate voice --templates " + table + " " + manifest);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");  // no progress bar when stderr is not a terminal
  const QJsonObject result = Parse(run.out);
  EXPECT_EQ(result["templates"].toString().toStdString(), table);
  EXPECT_EQ(result["files"].toInt(), 4);
  EXPECT_EQ(result["correct"].toInt(), 2);
  EXPECT_EQ(result["failed"].toInt(), 1);
  EXPECT_EQ(result["accuracy"].toDouble(), 0.5);

  // Expected, recognised, count: the high tone was listed as word 1 but is word 2.
  std::vector<std::vector<int>> cells;
  for (const QJsonValue& cell : result["confusion"].toArray())
    cells.push_back({cell["expected"].toInt(), cell["recognized"].toInt(), cell["count"].toInt()});
  EXPECT_EQ(cells, (std::vector<std::vector<int>>{{0, 0, 1}, {1, 1, 1}, {1, 2, 1}}));
  EXPECT_EQ(result["confusion"].toArray()[2].toObject()["expected_word"].toString(), QStringLiteral("保存(baocun)"));
  EXPECT_EQ(result["confusion"].toArray()[2].toObject()["recognized_word"].toString(), QStringLiteral("背景(beijing)"));

  const QJsonArray files = result["per_file"].toArray();
  ASSERT_EQ(files.size(), 4);
  EXPECT_EQ(files[0]["file"].toString(), QStringLiteral("takes/low.wav"));
  EXPECT_EQ(files[0]["line"].toInt(), 2);
  EXPECT_EQ(files[0]["score"].toDouble(), 0.0);
  EXPECT_TRUE(files[1]["correct"].toBool());
  EXPECT_EQ(files[2]["line"].toInt(), 5);
  EXPECT_EQ(files[2]["recognized"].toInt(), 2);
  EXPECT_FALSE(files[2]["correct"].toBool());
  EXPECT_TRUE(files[3]["recognized"].isNull());
  EXPECT_EQ(files[3]["error"].toString(), QStringLiteral("8-bit sampled wave can not to be recognized"));
  for (const QJsonValue& file : files) EXPECT_GE(file["ms"].toDouble(), 0.0);
  EXPECT_GE(result["ms_total"].toDouble(), 0.0);

  // The built-in table answers the same manifest, with its own words (the test runs without a
  // table of the user's).
  const CommandRun builtIn = RunOrvane("evaluate voice " + manifest);
  ASSERT_EQ(builtIn.exitCode, 0) << builtIn.err;
  EXPECT_EQ(Parse(builtIn.out)["templates"].toString(), QStringLiteral("built-in"));
  EXPECT_EQ(Parse(builtIn.out)["files"].toInt(), 4);
  EXPECT_EQ(Parse(builtIn.out)["failed"].toInt(), 1);
}

// Spread over three jobs, or over shards joined again, the evaluation prints what one job over the
// whole manifest prints (times apart): the recordings in the manifest's order, the same accuracy
// and confusion matrix.
TEST(EvaluateVoiceSpread, OverJobsAndShardsPrintsWhatOneRunPrints) {
  ScratchFolder folder;
  const std::string table = folder.Write("tones.bin", TableOfTones(folder));
  std::string lines;
  for (int i = 0; i < 7; ++i) {
    const std::string name = "take_" + std::to_string(i) + ".wav";
    folder.Write(name, ToneWave(kToneHz[i % 3]));
    lines += name + "\t" + std::to_string(i % 4) + "\n";  // some listed as another word
  }
  folder.Write("eight_bit.wav",
               orvane::testing::Riff("WAVE", orvane::testing::Chunk("fmt ", orvane::testing::FormatBody(1, 1, kRate, 8)) +
                                                 orvane::testing::Chunk("data", std::string(8000, '\x80'))));
  const std::string manifest = folder.Write("list.tsv", lines + "eight_bit.wav\t2\n" + "take_0.wav\t0\n");
  const std::string args = "voice --templates " + table + " " + manifest;
  const CommandRun one = RunOrvane("evaluate " + args + " --jobs 1");
  ASSERT_EQ(one.exitCode, 0) << one.err;
  const QJsonObject whole = Parse(one.out);
  ASSERT_EQ(whole["files"].toInt(), 9);
  ASSERT_EQ(whole["failed"].toInt(), 1);
  ASSERT_EQ(whole["confusion"].toArray().size(), 7);

  const CommandRun three = RunOrvane("evaluate " + args + " --jobs 3");
  ASSERT_EQ(three.exitCode, 0) << three.err;
  EXPECT_EQ(orvane::testing::WithoutTimes(three.out), orvane::testing::WithoutTimes(one.out));

  // Four shards of 2, 2, 2 and 3 recordings; the merged time is the shards' sum.
  const CommandRun merged = orvane::testing::MergedShards(args + " --jobs 2", 4, folder);
  ASSERT_EQ(merged.exitCode, 0) << merged.err;
  EXPECT_EQ(orvane::testing::WithoutTimes(merged.out), orvane::testing::WithoutTimes(one.out));
  double shardTimes = 0.0;
  for (int k = 1; k <= 4; ++k) {
    const std::string path = folder.Path("shard_" + std::to_string(k) + ".json");
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    shardTimes += Parse(text.str())["ms_total"].toDouble();
  }
  EXPECT_NEAR(Parse(merged.out)["ms_total"].toDouble(), shardTimes, 0.01);
}

// On a terminal the evaluation shows its progress on stderr, and clears it before it ends.
TEST(EvaluateVoice, ShowsProgressOnATerminalOnly) {
  if (!std::filesystem::exists("/usr/bin/script")) GTEST_SKIP() << "needs script(1) for a terminal";
  ScratchFolder folder;
  folder.Write("one.wav", ToneWave(kToneHz[0]));
  folder.Write("two.wav", ToneWave(kToneHz[1]));
  const std::string manifest = folder.Write("list.tsv", "one.wav\t0\ntwo.wav\t1\n");
  // script(1) gives the command a terminal; only stderr reaches it. One job, so that the files
  // finish in the list's order.
  const std::string command = "script -qec \"" + std::string(ORVANE_BIN) + " evaluate voice --jobs 1 " + manifest +
                              " >/dev/null\" /dev/null";
  std::string terminal;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) terminal.append(buf, n);
    pclose(pipe);
  }
  EXPECT_NE(terminal.find("voice [###############...............] 1/2 one.wav"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("voice [##############################] 2/2 two.wav"), std::string::npos) << terminal;
  EXPECT_TRUE(terminal.ends_with("\r\033[K")) << terminal;
}

constexpr const char* kUsage =
    "usage: orvane evaluate voice [--templates TABLE | --builtin] [--jobs N] [--shard K/N] MANIFEST.tsv\n";

struct Refusal {
  const char* name;
  std::string manifest;  // written as list.tsv beside a readable ok.wav; empty: no manifest at all
  std::string args;      // after "evaluate voice"; @DIR@ stands for the scratch folder
  int exitCode;
  std::string err;  // all of stderr, @DIR@ for the scratch folder
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class EvaluateVoiceRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(EvaluateVoiceRefuses, WithAClearMessageAndNoResult) {
  const Refusal& c = GetParam();
  ScratchFolder folder;
  folder.Write("ok.wav", ToneWave(kToneHz[0]));
  folder.Write("short.bin", std::string(808, '\0'));
  for (const char* fifo : {"fifo.wav", "fifo.tsv", "fifo.bin"}) ASSERT_EQ(mkfifo(folder.Path(fifo).c_str(), 0600), 0);
  if (!c.manifest.empty()) folder.Write("list.tsv", c.manifest);
  const CommandRun run = RunOrvane("evaluate voice " + InFolder(c.args, folder.path()));
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, InFolder(c.err, folder.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EvaluateVoiceRefuses,
    ::testing::Values(
        Refusal{"MissingRecording", "ok.wav\t0\nmissing.wav\t1\n", "@DIR@/list.tsv", 1,
                "orvane evaluate voice: @DIR@/list.tsv:2: @DIR@/missing.wav: No such file or directory\n"},
        Refusal{"FolderAsRecording", "ok.wav\t0\n.\t1\n", "@DIR@/list.tsv", 1,
                "orvane evaluate voice: @DIR@/list.tsv:2: @DIR@/.: Is a directory\n"},
        Refusal{"FifoAsRecording", "ok.wav\t0\nfifo.wav\t1\n", "@DIR@/list.tsv", 1,
                "orvane evaluate voice: @DIR@/list.tsv:2: @DIR@/fifo.wav: not a regular file (a FIFO)\n"},
        Refusal{"UnknownWord", "ok.wav\t0\n\nok.wav\tnihao\n", "@DIR@/list.tsv", 1,
                "orvane evaluate voice: @DIR@/list.tsv:3: 'nihao' is neither a word index 0-49 nor the pinyin of a "
                "command word\n"},
        Refusal{"SpaceForTab", "ok.wav 0\n", "@DIR@/list.tsv", 1,
                "orvane evaluate voice: @DIR@/list.tsv:1: expected 2 tab-separated columns (file, expected word), "
                "found 1\n"},
        Refusal{"NothingListed", "# to do\n", "@DIR@/list.tsv", 1,
                "orvane evaluate voice: @DIR@/list.tsv: lists no recordings\n"},
        Refusal{"NoManifest", "", "@DIR@/list.tsv", 1,
                "orvane evaluate voice: cannot read the manifest @DIR@/list.tsv: No such file or directory\n"},
        Refusal{"FolderAsManifest", "", "@DIR@", 1, "orvane evaluate voice: cannot read the manifest @DIR@: Is a directory\n"},
        Refusal{"FifoAsManifest", "", "@DIR@/fifo.tsv", 1,
                "orvane evaluate voice: cannot read the manifest @DIR@/fifo.tsv: not a regular file (a FIFO)\n"},
        Refusal{"FifoAsTable", "ok.wav\t0\n", "--templates @DIR@/fifo.bin @DIR@/list.tsv", 1,
                "orvane evaluate voice: @DIR@/fifo.bin: not a regular file (a FIFO)\n"},
        Refusal{"ShortTable", "ok.wav\t0\n", "--templates @DIR@/short.bin @DIR@/list.tsv", 1,
                "orvane evaluate voice: @DIR@/short.bin: a template table holds 161600 bytes (200 records of 808), "
                "this one 808\n"},
        Refusal{"MissingTable", "ok.wav\t0\n", "--templates @DIR@/none.bin @DIR@/list.tsv", 1,
                "orvane evaluate voice: @DIR@/none.bin: No such file or directory\n"},
        Refusal{"NoArguments", "", "", 2, kUsage},
        Refusal{"TemplatesWithoutTable", "", "--templates", 2, kUsage},
        Refusal{"TwoManifests", "ok.wav\t0\n", "@DIR@/list.tsv @DIR@/list.tsv", 2, kUsage},
        Refusal{"UnknownOption", "ok.wav\t0\n", "--fast @DIR@/list.tsv", 2, kUsage},
        Refusal{"TemplatesAndBuiltIn", "ok.wav\t0\n", "--builtin --templates @DIR@/short.bin @DIR@/list.tsv", 2,
                kUsage},
        Refusal{"NoJobs", "ok.wav\t0\n", "--jobs 0 @DIR@/list.tsv", 2, kUsage},
        Refusal{"NegativeJobs", "ok.wav\t0\n", "--jobs -2 @DIR@/list.tsv", 2, kUsage},
        Refusal{"ShardOfNothing", "ok.wav\t0\n", "--shard 1/0 @DIR@/list.tsv", 2, kUsage},
        Refusal{"ShardNotAFraction", "ok.wav\t0\n", "--shard 2 @DIR@/list.tsv", 2, kUsage}),
    [](const auto& info) { return std::string(info.param.name); });

// A FIFO given as the manifest would hold the reader until something writes to it: it is refused.
TEST(EvaluateVoice, AFifoAsTheManifestIsRefusedNotWaitedOn) {
  ScratchFolder folder;
  const std::string fifo = folder.Path("list.tsv");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const CommandRun run = RunOrvane("evaluate voice " + fifo);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "orvane evaluate voice: cannot read the manifest " + fifo + ": not a regular file (a FIFO)\n");
}

TEST(Evaluate, UnknownEngineIsAUsageError) {
  const CommandRun run = RunOrvane("evaluate text x");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err,
            "usage: orvane evaluate voice [--templates TABLE | --builtin] [--jobs N] [--shard K/N] MANIFEST.tsv\n"
            "       orvane evaluate faces [--engine device|reference] [--jobs N] [--shard K/N] --truth TRUTH.json DIR\n"
            "       orvane evaluate merge RESULT.json...\n");
}

}  // namespace
}  // namespace orvane
