// `orvane evaluate merge` on results written by hand: the totals are counted again from the files
// (never averaged over shards), and results that are not the shards of one evaluation, each once,
// are refused naming what is wrong.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/orvane_run.h"

namespace orvane {
namespace {

using testing::CommandRun;
using testing::RunOrvane;
using testing::ScratchFolder;

// Builds one entry of "per_file". The name goes in unescaped, so it must hold no quote or
// backslash. The found count also sets how many boxes are written, so the two always agree: found
// 0 gives an empty "faces" list, found 2 gives the same box twice.
std::string FaceFile(const std::string& name, int marked, int found, int matched) {
  std::string faces;
  for (int i = 0; i < found; ++i) faces += std::string(i ? "," : "") + "[10,20,30,40]";
  return "{\"file\":\"" + name + "\",\"marked\":" + std::to_string(marked) + ",\"found\":" + std::to_string(found) +
         ",\"matched\":" + std::to_string(matched) + ",\"faces\":[" + faces + "],\"ms\":1.5}";
}

// The files argument is FaceFile entries already joined by commas, and listed is the length of the
// whole list, not of this shard. The time depends on the index, so shards 1 and 2 report 2 and 4
// ms.
std::string FaceShard(int index, int count, int listed, const std::string& files, const char* engine = "device") {
  // The totals a shard prints are left out or wrong on purpose: the merge counts them again.
  return "{\"engine\":\"" + std::string(engine) + "\",\"shard\":{\"index\":" + std::to_string(index) +
         ",\"count\":" + std::to_string(count) + ",\"listed\":" + std::to_string(listed) +
         "},\"recall\":0.9,\"ms_total\":" + std::to_string(index * 2) + ",\"per_file\":[" + files + "]}\n";
}

// Four images: the first shard finds its one face, the second misses all three of its own.
const std::string kFirst = FaceShard(1, 2, 4, FaceFile("a.jpg", 1, 1, 1));
// Three files here and one in the first shard make up the 4 listed. None has a found face, so this
// shard adds to the marked count only.
const std::string kSecond =
    FaceShard(2, 2, 4, FaceFile("b.jpg", 1, 0, 0) + "," + FaceFile("c.jpg", 1, 0, 0) + "," + FaceFile("d.jpg", 1, 0, 0));

TEST(EvaluateMerge, CountsTheTotalsAgainFromTheFiles) {
  ScratchFolder folder;
  // The second shard is given first, so the order checked at the end has to come from the shard
  // indices, not from the arguments.
  const CommandRun run =
      RunOrvane("evaluate merge " + folder.Write("2.json", kSecond) + " " + folder.Write("1.json", kFirst));
  // Stops here on failure, since the checks below need a result to parse.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const QJsonObject result = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  // The merged result stands for the whole list, so it must not pass for a shard itself.
  EXPECT_FALSE(result.contains(QStringLiteral("shard")));
  EXPECT_EQ(result["engine"].toString(), QStringLiteral("device"));
  EXPECT_EQ(result["images"].toInt(), 4);
  EXPECT_EQ(result["marked"].toInt(), 4);
  EXPECT_EQ(result["matched"].toInt(), 1);
  EXPECT_EQ(result["missed"].toInt(), 3);
  EXPECT_EQ(result["recall"].toDouble(), 0.25);  // the shards' recalls, 1 and 0, would average to 0.5
  // The one face found is also the one matched, 1/1; missed faces lower recall, not precision.
  EXPECT_EQ(result["precision"].toDouble(), 1.0);
  // 2 * 1.0 * 0.25 / (1.0 + 0.25) = 0.4.
  EXPECT_EQ(result["f1"].toDouble(), 0.4);
  EXPECT_EQ(result["ms_total"].toDouble(), 6.0);  // the shards' times summed
  // 6 ms over 4 images.
  EXPECT_EQ(result["ms_per_image"].toDouble(), 1.5);
  std::vector<std::string> files;
  for (const QJsonValue& file : result["per_file"].toArray()) files.push_back(file["file"].toString().toStdString());
  EXPECT_EQ(files, (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
  // The boxes themselves are carried over, each with its four numbers, not just counted.
  EXPECT_EQ(result["per_file"].toArray()[0].toObject()["faces"].toArray()[0].toArray().size(), 4);
}

// One refused merge. The name becomes part of the test's name, so it must be unique and made of
// characters GoogleTest accepts there.
struct Refusal {
  const char* name;
  std::vector<std::string> results;  // written as 1.json, 2.json, ...; "" for a file not written
  // @DIR@ stands for the scratch folder, whose path is known only when the test runs.
  std::string err;                   // the end of the message after "orvane evaluate merge: "
};

// GoogleTest finds this by argument type and shows the case's name instead of the struct's raw
// bytes.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class EvaluateMergeRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(EvaluateMergeRefuses, NamingWhatIsWrong) {
  const Refusal& c = GetParam();
  ScratchFolder folder;
  std::string args;
  for (size_t i = 0; i < c.results.size(); ++i) {
    const std::string name = std::to_string(i + 1) + ".json";
    // An empty result still puts its path on the command line, but no file is made there.
    args += " " + (c.results[i].empty() ? folder.Path(name) : folder.Write(name, c.results[i]));
  }
  const CommandRun run = RunOrvane("evaluate merge" + args);
  EXPECT_EQ(run.exitCode, 1);
  // A refusal leaves stdout empty, so no partial merge can be mistaken for a result.
  EXPECT_EQ(run.out, "");
  std::string err = c.err;
  // Replaces every marker, as a message may name two files; 5 is the marker's length.
  for (size_t at = err.find("@DIR@"); at != std::string::npos; at = err.find("@DIR@"))
    err.replace(at, 5, folder.path());
  EXPECT_EQ(run.err, "orvane evaluate merge: " + err + "\n");
}

// A voice result, with "templates" where a faces result has "engine", and no "shard".
const std::string kVoice =
    "{\"templates\":\"built-in\",\"ms_total\":1,\"per_file\":[{\"file\":\"w.wav\",\"line\":1,\"expected\":0,"
    "\"recognized\":0,\"correct\":true,\"score\":2.5,\"ms\":1}]}";

// Each case departs from a good merge in one way. In AFileInTwoShards the counts still add up, 1 +
// 3 = 4, so only the repeated name can be refused, while FilesLeftOut holds 1 + 1 = 2 of 4.
// AWordOutOfRange uses 50, one past the last index.
INSTANTIATE_TEST_SUITE_P(
    Cases, EvaluateMergeRefuses,
    ::testing::Values(
        Refusal{"AShardMissing", {kFirst}, "shard 2 of 2 is missing"},
        Refusal{"AShardTwice", {kFirst, kSecond, kFirst}, "@DIR@/3.json: shard 1 of 2 is also @DIR@/1.json"},
        Refusal{"AnotherEngine",
                {kFirst, FaceShard(2, 2, 4, FaceFile("b.jpg", 1, 0, 0), "reference")},
                "@DIR@/2.json: another evaluation (\"reference\") than @DIR@/1.json (\"device\")"},
        Refusal{"AnotherShardCount",
                {kFirst, FaceShard(2, 3, 4, FaceFile("b.jpg", 1, 0, 0))},
                "@DIR@/2.json: shard 2 of 3 in a list of 4, but @DIR@/1.json is shard 1 of 2 in a list of 4"},
        Refusal{"FilesLeftOut",
                {kFirst, FaceShard(2, 2, 4, FaceFile("b.jpg", 1, 0, 0))},
                "the shards hold 2 files of a list of 4"},
        Refusal{"AFileInTwoShards",
                {kFirst, FaceShard(2, 2, 4, FaceFile("a.jpg", 1, 0, 0) + "," + FaceFile("c.jpg", 1, 0, 0) + "," +
                                                FaceFile("d.jpg", 1, 0, 0))},
                "a.jpg is in more than one shard"},
        Refusal{"FacesAndVoice", {kFirst, kVoice}, "@DIR@/2.json: not the same evaluation (faces or voice) as @DIR@/1.json"},
        Refusal{"AMemberMissing",
                {"{\"engine\":\"device\",\"ms_total\":1,\"per_file\":[{\"file\":\"a.jpg\",\"marked\":1}]}"},
                "@DIR@/1.json: item 1 of \"per_file\": \"found\": expected a whole number"},
        Refusal{"AWordOutOfRange",
                {"{\"templates\":\"built-in\",\"ms_total\":1,\"per_file\":[{\"file\":\"w.wav\",\"line\":1,"
                 "\"expected\":50,\"recognized\":0,\"score\":1,\"ms\":1}]}"},
                "@DIR@/1.json: item 1 of \"per_file\": expected word indices from 0 to 49"},
        Refusal{"NotJson", {"{\"engine\":"}, "@DIR@/1.json: not a result of orvane evaluate"},
        Refusal{"AnotherObject", {"{\"boxes\":[]}"}, "@DIR@/1.json: not a result of orvane evaluate faces or voice"},
        Refusal{"NoSuchFile", {kFirst, ""}, "@DIR@/2.json: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// Exit code 2 marks a wrong command line, where refused results give 1, and the usage line comes
// without the command's message prefix.
TEST(EvaluateMerge, WithoutResultsIsAUsageError) {
  const CommandRun run = RunOrvane("evaluate merge");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "usage: orvane evaluate merge RESULT.json...\n");
}

}  // namespace
}  // namespace orvane
