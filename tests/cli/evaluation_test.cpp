// What the evaluations read and how they score: face pairs with known boxes (exact counts), the
// truth files and manifests they take and the ones they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/evaluation_spread.h"
#include "cli/face_scoring.h"
#include "cli/face_truth.h"
#include "cli/parallel_jobs.h"
#include "cli/voice_manifest.h"
#include "tests/support/scratch_folder.h"

namespace orvane::cli {
namespace {

// The manifest written to a file and read as `orvane evaluate voice` reads it.
bool ReadManifest(const std::string& text, const std::string& folder, std::vector<ManifestEntry>& entries,
                  ManifestError& error) {
  const testing::ScratchFolder scratch;
  LineReader lines(kLongestManifestLine);
  if (!lines.Open(scratch.Write("list.tsv", text))) return false;
  return ReadVoiceManifest(lines, folder, entries, error);
}

struct ScoreCase {
  const char* name;
  std::vector<FaceBox> marked;
  std::vector<FaceBox> found;
  int matched;
};

class FaceScoring : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(FaceScoring, CountsThePairs) {
  const ScoreCase& c = GetParam();
  const FaceScore score = ScoreFaces(c.marked, c.found);
  EXPECT_EQ(score.marked, static_cast<int>(c.marked.size()));
  EXPECT_EQ(score.found, static_cast<int>(c.found.size()));
  EXPECT_EQ(score.matched, c.matched);
  EXPECT_EQ(score.missed(), score.marked - c.matched);
  EXPECT_EQ(score.falsePositives(), score.found - c.matched);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaceScoring,
    ::testing::Values(
        ScoreCase{"Nothing", {}, {}, 0},
        ScoreCase{"NothingFound", {{0, 0, 40, 40}}, {}, 0},
        ScoreCase{"NothingMarked", {}, {{0, 0, 40, 40}}, 0},
        ScoreCase{"SameBox", {{10, 10, 40, 40}}, {{10, 10, 40, 40}}, 1},
        // The centre (49.5, 29.5) of the found box lies just inside the marked box's right edge.
        ScoreCase{"CentreJustInside", {{10, 10, 40, 40}}, {{29.5, 9.5, 40, 40}}, 1},
        // Centre at x = 50: the marked box covers 10 <= x < 50.
        ScoreCase{"CentreOnTheFarEdge", {{10, 10, 40, 40}}, {{30, 10, 40, 40}}, 0},
        ScoreCase{"CentreAbove", {{10, 10, 40, 40}}, {{10, -15, 40, 40}}, 0},
        // Sizes are compared as the square root of the area: 100 against 40 is exactly 2.5.
        ScoreCase{"LargerByTheFactor", {{0, 0, 40, 40}}, {{-30, -30, 100, 100}}, 1},
        ScoreCase{"LargerThanTheFactor", {{0, 0, 40, 40}}, {{-31, -31, 102, 102}}, 0},
        ScoreCase{"SmallerByTheFactor", {{0, 0, 100, 100}}, {{30, 30, 40, 40}}, 1},
        ScoreCase{"SmallerThanTheFactor", {{0, 0, 100, 100}}, {{31, 31, 38, 38}}, 0},
        ScoreCase{"NonSquareBySize", {{0, 0, 20, 80}}, {{-10, 10, 40, 40}}, 1},
        // Two found faces on one marked face: one pair, one false positive.
        ScoreCase{"TwoFoundOnOneMarked", {{0, 0, 40, 40}}, {{0, 0, 40, 40}, {5, 5, 40, 40}}, 1},
        ScoreCase{"OneFoundOnTwoMarked", {{0, 0, 40, 40}, {1, 1, 40, 40}}, {{0, 0, 40, 40}}, 1},
        // The first found face's centre lies in both marked boxes, but closer to the second one's; the
        // second found face fits the first marked box only. Closest first pairs both.
        ScoreCase{"ClosestCentresFirst", {{0, 0, 60, 60}, {30, 0, 60, 60}}, {{25, 4, 60, 52}, {0, 0, 40, 40}}, 2},
        ScoreCase{"ThreeOfFour",
                  {{0, 0, 30, 30}, {100, 0, 30, 30}, {200, 0, 30, 30}, {300, 0, 30, 30}},
                  {{2, 2, 30, 30}, {98, 1, 32, 32}, {305, 4, 24, 24}, {500, 500, 30, 30}, {150, 0, 30, 30}},
                  3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FaceTruth, ReadsBoxesPerFile) {
  FaceTruth truth;
  std::string error;
  ASSERT_TRUE(ParseFaceTruth(R"({"a.jpg": [[1, 2, 30, 40.5], [0, 0, 1, 1]], "b.bmp": []})", truth, error)) << error;
  ASSERT_EQ(truth.size(), 2u);
  ASSERT_EQ(truth["a.jpg"].size(), 2u);
  EXPECT_EQ(truth["a.jpg"][0].x, 1);
  EXPECT_EQ(truth["a.jpg"][0].y, 2);
  EXPECT_EQ(truth["a.jpg"][0].width, 30);
  EXPECT_EQ(truth["a.jpg"][0].height, 40.5);
  EXPECT_TRUE(truth["b.bmp"].empty());
}

struct BadTruth {
  const char* name;
  std::string json;
  std::string error;  // the whole message, or for a syntax error its start (the rest is Qt's)
};

class FaceTruthRefuses : public ::testing::TestWithParam<BadTruth> {};

TEST_P(FaceTruthRefuses, SayingWhy) {
  FaceTruth truth{{"left.jpg", {}}};
  std::string error;
  EXPECT_FALSE(ParseFaceTruth(GetParam().json, truth, error));
  if (GetParam().error.ends_with("(")) {
    EXPECT_EQ(error.substr(0, GetParam().error.size()), GetParam().error);
  } else {
    EXPECT_EQ(error, GetParam().error);
  }
  EXPECT_TRUE(truth.empty());
}

constexpr const char* kBoxRule = ": expected [x, y, w, h], four numbers with x and y at least 0 and w and h above 0";

INSTANTIATE_TEST_SUITE_P(
    Cases, FaceTruthRefuses,
    ::testing::Values(
        BadTruth{"Empty", "", "line 1: not valid JSON ("},
        BadTruth{"SyntaxOnThirdLine", "{\"a.jpg\":\n  [[1, 2, 3, 4]],\n  \"b.jpg\" [] }",
                 "line 3: not valid JSON ("},
        BadTruth{"List", "[[1, 2, 3, 4]]", "expected an object from file names to lists of boxes [x, y, w, h]"},
        BadTruth{"FileWithoutList", R"({"a.jpg": 3})", "\"a.jpg\": expected a list of boxes [x, y, w, h]"},
        BadTruth{"ThreeNumbers", R"({"a.jpg": [[1, 2, 3, 4], [1, 2, 3]]})", std::string("\"a.jpg\" box 2") + kBoxRule},
        BadTruth{"FiveNumbers", R"({"a.jpg": [[1, 2, 3, 4, 5]]})", std::string("\"a.jpg\" box 1") + kBoxRule},
        BadTruth{"Text", R"({"a.jpg": [[1, "2", 3, 4]]})", std::string("\"a.jpg\" box 1") + kBoxRule},
        BadTruth{"FlatBox", R"({"a.jpg": [1, 2, 3, 4]})", std::string("\"a.jpg\" box 1") + kBoxRule},
        BadTruth{"ZeroWidth", R"({"a.jpg": [[1, 2, 0, 4]]})", std::string("\"a.jpg\" box 1") + kBoxRule},
        BadTruth{"NegativeX", R"({"a.jpg": [[-1, 2, 3, 4]]})", std::string("\"a.jpg\" box 1") + kBoxRule}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VoiceManifest, ReadsFilesAndWordsByIndexOrPinyin) {
  std::vector<ManifestEntry> entries;
  ManifestError error;
  ASSERT_TRUE(ReadManifest("\xEF\xBB\xBF# takes\n"
                           "a.wav\t0\r\n"
                           "\n"
                           "sub/b.wav\tchuangkou\n"
                           "/abs/c.wav\tZiTi\n"
                           "d e.wav\t 49 \n",
                           "/data/lists", entries, error))
      << error.message;
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].line, 2u);
  EXPECT_EQ(entries[0].file, "a.wav");
  EXPECT_EQ(entries[0].path, "/data/lists/a.wav");
  EXPECT_EQ(entries[0].expectedWord, 0);
  EXPECT_EQ(entries[1].line, 4u);
  EXPECT_EQ(entries[1].path, "/data/lists/sub/b.wav");
  EXPECT_EQ(entries[1].expectedWord, 11);
  EXPECT_EQ(entries[2].path, "/abs/c.wav");
  EXPECT_EQ(entries[2].expectedWord, 49);
  EXPECT_EQ(entries[3].path, "/data/lists/d e.wav");
  EXPECT_EQ(entries[3].expectedWord, 49);
}

struct BadManifest {
  const char* name;
  std::string text;
  uint64_t line;
  std::string message;
};

class VoiceManifestRefuses : public ::testing::TestWithParam<BadManifest> {};

TEST_P(VoiceManifestRefuses, NamingTheLine) {
  std::vector<ManifestEntry> entries;
  ManifestError error;
  EXPECT_FALSE(ReadManifest(GetParam().text, "/data", entries, error));
  EXPECT_EQ(error.line, GetParam().line);
  EXPECT_EQ(error.message, GetParam().message);
}

constexpr const char* kNoWord = "' is neither a word index 0-49 nor the pinyin of a command word";

INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceManifestRefuses,
    ::testing::Values(
        BadManifest{"Empty", "", 0, "lists no recordings"},
        BadManifest{"OnlyComments", "# nothing yet\n\n", 0, "lists no recordings"},
        BadManifest{"OneColumn", "a.wav\t1\nb.wav\n", 2, "expected 2 tab-separated columns (file, expected word), found 1"},
        BadManifest{"SpacesAreNoTab", "a.wav 1\n", 1, "expected 2 tab-separated columns (file, expected word), found 1"},
        BadManifest{"ThreeColumns", "a.wav\t1\tx\n", 1, "expected 2 tab-separated columns (file, expected word), found 3"},
        BadManifest{"NoFile", "\t1\n", 1, "the file column is empty"},
        BadManifest{"IndexFifty", "a.wav\t50\n", 1, std::string("'50") + kNoWord},
        BadManifest{"NegativeIndex", "a.wav\t-1\n", 1, std::string("'-1") + kNoWord},
        BadManifest{"UnknownPinyin", "a.wav\tnihao\n", 1, std::string("'nihao") + kNoWord},
        BadManifest{"WordAsShown", "a.wav\t帮助(bangzhu)\n", 1, std::string("'帮助(bangzhu)") + kNoWord},
        BadManifest{"NoWord", "a.wav\t\n", 1, std::string("'") + kNoWord},
        BadManifest{"LongWordQuotedFromItsStart", "a.wav\t" + std::string(5000, 'x') + "\n", 1,
                    "'" + std::string(80, 'x') + "'... (5000 bytes)" + std::string(kNoWord).substr(1)},
        BadManifest{"LineLongerThanAManifestLine", "a.wav\t1\n" + std::string(10'000'000, '\0') + "\n", 2, [] {
                      std::string message = "longer than a manifest line (8192 bytes): '";
                      for (int i = 0; i < 80; ++i) message += "\\x00";
                      return message + "'... (10000000 bytes)";
                    }()}),
    [](const auto& info) { return std::string(info.param.name); });

// The N slices of a list hold every item once, in order, and differ in size by one at most.
TEST(ShardItems, CutTheListIntoConsecutiveSlicesOfNearlyEqualSize) {
  for (size_t total : {0u, 1u, 7u, 100u})
    for (int count : {1, 2, 3, 8}) {
      size_t next = 0, smallest = total, largest = 0;
      for (int index = 1; index <= count; ++index) {
        const ItemRange slice = ShardItems(Shard{index, count, 0}, total);
        EXPECT_EQ(slice.first, next) << index << "/" << count << " of " << total;
        EXPECT_LE(slice.first, slice.last);
        next = slice.last;
        smallest = std::min(smallest, slice.last - slice.first);
        largest = std::max(largest, slice.last - slice.first);
      }
      EXPECT_EQ(next, total) << count << " slices of " << total;
      EXPECT_LE(largest - smallest, 1u) << count << " slices of " << total;
    }
}

// Every item is worked on once, each job's items on its own thread, whatever the number of jobs;
// the calling thread hears of each as it finishes.
TEST(RunJobs, WorksOnEveryItemOnce) {
  for (int jobs : {1, 2, 5, 64}) {
    constexpr int kItems = 40;
    std::vector<std::atomic<int>> worked(kItems);
    std::vector<int> finished;
    std::atomic<int> highestJob = 0;
    RunJobs(
        kItems, jobs,
        [&](int job, int item) {
          ++worked[static_cast<size_t>(item)];
          for (int seen = highestJob; job > seen && !highestJob.compare_exchange_weak(seen, job);) {
          }
        },
        [&](int item) { finished.push_back(item); });
    for (int item = 0; item < kItems; ++item) EXPECT_EQ(worked[static_cast<size_t>(item)], 1) << jobs << " jobs";
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished.size(), static_cast<size_t>(kItems));
    EXPECT_EQ(std::unique(finished.begin(), finished.end()), finished.end());
    EXPECT_LT(highestJob, std::min(jobs, kItems));
  }
}

// A failing item ends the run: the jobs stop, and the failure reaches the caller (not the end of
// the process, as an exception leaving a thread would be).
TEST(RunJobs, AFailureReachesTheCaller) {
  for (int jobs : {1, 3}) {
    EXPECT_THROW(RunJobs(
                     100, jobs,
                     [](int, int item) {
                       if (item == 5) throw std::runtime_error("item 5");
                     },
                     [](int) {}),
                 std::runtime_error)
        << jobs << " jobs";
  }
}

}  // namespace
}  // namespace orvane::cli
