// `orvane evaluate faces` on a folder of pictures the test makes: a drawn face the engine finds,
// a plain picture where it finds nothing and one it refuses, scored against known boxes; and the
// truth files and folders it refuses.
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/cli/evaluation_runs.h"
#include "tests/cli/orvane_run.h"
#include "tests/support/fifo.h"

namespace orvane {
namespace {

using testing::CommandRun;
using testing::InFolder;
using testing::RunOrvane;
using testing::ScratchFolder;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// The drawn face: an upright skin-coloured oval, its box [x, y, w, h] from the top.
constexpr double kFaceBox[] = {133, 64, 134, 172};

// A skin-coloured oval on a blue ground, shaded by the engine's own face template (its grey
// levels scale the skin colour) so that the engine finds it whatever the template's details.
QImage DrawnFace() {
  const QImage shading(QStringLiteral(ORVANE_SOURCE_DIR "/resources/face_template_201.bmp"));
  EXPECT_FALSE(shading.isNull());
  QImage image(kWidth, kHeight, QImage::Format_RGB888);
  image.fill(QColor(40, 70, 160));
  const double cx = kWidth / 2.0;
  const double cy = kHeight / 2.0;
  const double rx = kWidth / 6.0;
  const double ry = kHeight / 3.5;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double dx = (x - cx) / rx;
      const double dy = (y - cy) / ry;
      if (dx * dx + dy * dy > 1.0) continue;
      // The template's face fills its middle 23 of 39 pixels; that square spans the oval's width.
      const int tx = std::clamp(static_cast<int>(19.5 + dx * 11.5), 0, shading.width() - 1);
      const int ty = std::clamp(static_cast<int>(19.5 + (y - cy) / rx * 11.5), 0, shading.height() - 1);
      const double level = 0.4 + 0.9 * qGray(shading.pixel(tx, ty)) / 255.0;
      const auto channel = [level](double skin) { return std::min(255, static_cast<int>(255 * skin * level)); };
      image.setPixel(x, y, qRgb(channel(0.88), channel(0.67), channel(0.55)));
    }
  return image;
}

QImage Plain(QImage::Format format) {
  QImage image(120, 90, format);
  if (format == QImage::Format_Indexed8) {
    image.setColorTable({qRgb(0, 0, 0), qRgb(128, 128, 128)});
    image.fill(1);
  } else {
    image.fill(QColor(128, 128, 128));
  }
  return image;
}

// The folder: face.bmp, plain.bmp, palette.bmp (8-bit, refused) and a text file that is no image.
void MakePictures(const ScratchFolder& folder) {
  folder.Write("pictures/notes.txt", "not a picture");
  ASSERT_TRUE(DrawnFace().save(QString::fromStdString(folder.Path("pictures/face.bmp"))));
  ASSERT_TRUE(Plain(QImage::Format_RGB888).save(QString::fromStdString(folder.Path("pictures/plain.bmp"))));
  ASSERT_TRUE(Plain(QImage::Format_Indexed8).save(QString::fromStdString(folder.Path("pictures/palette.bmp"))));
}

std::string Box(const double* b) {
  return "[" + std::to_string(b[0]) + ", " + std::to_string(b[1]) + ", " + std::to_string(b[2]) + ", " +
         std::to_string(b[3]) + "]";
}

struct Scoring {
  const char* name;
  std::string truth;
  int marked, found, matched, missed, falsePositives;
  double recall, precision, f1, falsePositivesPerImage;  // -1 for null
};

void PrintTo(const Scoring& c, std::ostream* os) { *os << c.name; }

class EvaluateFaces : public ::testing::TestWithParam<Scoring> {};

void ExpectRatio(const QJsonValue& value, double expected, const char* what) {
  if (expected < 0) {
    EXPECT_TRUE(value.isNull()) << what;
  } else {
    EXPECT_DOUBLE_EQ(value.toDouble(), expected) << what;
  }
}

TEST_P(EvaluateFaces, ScoresTheFoldersPicturesAgainstTheBoxes) {
  const Scoring& c = GetParam();
  ScratchFolder folder;
  MakePictures(folder);
  const std::string truth = folder.Write("truth.json", c.truth);
  const CommandRun run = RunOrvane("evaluate faces --truth " + truth + " " + folder.Path("pictures"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const QJsonObject result = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_EQ(result["images"].toInt(), 3);
  EXPECT_EQ(result["refused"].toInt(), 1);
  EXPECT_EQ(result["marked"].toInt(), c.marked);
  EXPECT_EQ(result["found"].toInt(), c.found);
  EXPECT_EQ(result["matched"].toInt(), c.matched);
  EXPECT_EQ(result["missed"].toInt(), c.missed);
  EXPECT_EQ(result["false_positives"].toInt(), c.falsePositives);
  ExpectRatio(result["recall"], c.recall, "recall");
  ExpectRatio(result["precision"], c.precision, "precision");
  ExpectRatio(result["f1"], c.f1, "f1");
  ExpectRatio(result["false_positives_per_image"], c.falsePositivesPerImage, "false positives per image");

  const QJsonArray files = result["per_file"].toArray();
  ASSERT_EQ(files.size(), 3);
  EXPECT_EQ(files[0]["file"].toString(), QStringLiteral("face.bmp"));
  EXPECT_EQ(files[0]["faces"].toArray().size(), 1);
  EXPECT_EQ(files[1]["file"].toString(), QStringLiteral("palette.bmp"));
  EXPECT_EQ(files[1]["error"].toString(), QStringLiteral("Use TureColor(24Bit) image only"));
  EXPECT_EQ(files[2]["file"].toString(), QStringLiteral("plain.bmp"));
  EXPECT_TRUE(files[2]["faces"].toArray().isEmpty());
  EXPECT_FALSE(files[2].toObject().contains("error"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EvaluateFaces,
    ::testing::Values(
        // The drawn face found where it is drawn; a face marked on the plain picture is missed.
        Scoring{"FoundAndMissed", "{\"face.bmp\": [" + Box(kFaceBox) + "], \"plain.bmp\": [[10, 10, 30, 30]]}",
                2, 1, 1, 1, 0, 0.5, 1.0, 2.0 / 3.0, 0.0},
        // Marked in the wrong place: the face found is a false positive.
        Scoring{"MarkedElsewhere", "{\"face.bmp\": [[0, 0, 60, 60]]}", 1, 1, 0, 1, 1, 0.0, 0.0, 0.0, 1.0 / 3.0},
        // No truth at all: every picture holds no face.
        Scoring{"NothingMarked", "{}", 0, 1, 0, 0, 1, -1, 0.0, 0.0, 1.0 / 3.0},
        // Faces marked on the refused picture are missed.
        Scoring{"MarkedOnARefusedPicture", "{\"face.bmp\": [" + Box(kFaceBox) + "], \"palette.bmp\": [[1, 1, 20, 20]]}",
                2, 1, 1, 1, 0, 0.5, 1.0, 2.0 / 3.0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The reference detector scored the same way: its own refusal of the 8-bit picture, the device's
// engine untouched; without its cascade nothing is scored.
TEST(EvaluateFacesWithTheReference, ScoresItsBoxesAndNamesAMissingCascade) {
  ScratchFolder folder;
  MakePictures(folder);
  const std::string truth = folder.Write("truth.json", "{\"face.bmp\": [" + Box(kFaceBox) + "]}");
  const std::string args = "evaluate faces --engine reference --truth " + truth + " " + folder.Path("pictures");
  const CommandRun run = RunOrvane(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QJsonObject result = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_EQ(result["engine"].toString(), QStringLiteral("reference"));
  EXPECT_EQ(result["images"].toInt(), 3);
  EXPECT_EQ(result["marked"].toInt(), 1);
  const QJsonArray files = result["per_file"].toArray();
  ASSERT_EQ(files.size(), 3);
  EXPECT_EQ(files[1]["error"].toString(), QStringLiteral("reference faces need a 24-bit image"));

  const std::string missing = folder.Path("no_cascade.xml");
  setenv("ORVANE_FACE_CASCADE", missing.c_str(), 1);
  const CommandRun without = RunOrvane(args);
  unsetenv("ORVANE_FACE_CASCADE");
  EXPECT_EQ(without.exitCode, 1);
  EXPECT_EQ(without.out, "");
  EXPECT_EQ(without.err, "orvane evaluate faces: reference face cascade not found: " + missing +
                             " (install the Debian package opencv-data, or name a cascade file in "
                             "ORVANE_FACE_CASCADE)\n");
}

// Spread over two jobs, or over shards joined again, the evaluation prints what one job over the
// whole folder prints (times apart): the same files in the same order, the same totals.
TEST(EvaluateFacesSpread, OverJobsAndShardsPrintsWhatOneRunPrints) {
  ScratchFolder folder;
  MakePictures(folder);
  // More faces, each scored against its own box or missed.
  QImage face = DrawnFace();
  for (const char* name : {"a_face.bmp", "g_face.png", "m_face.bmp", "t_face.png"})
    ASSERT_TRUE(face.save(QString::fromStdString(folder.Path(std::string("pictures/") + name))));
  ASSERT_TRUE(face.mirrored(false, true).save(QString::fromStdString(folder.Path("pictures/upside_down.bmp"))));
  const std::string truth =
      folder.Write("truth.json", "{\"face.bmp\": [" + Box(kFaceBox) + "], \"m_face.bmp\": [" + Box(kFaceBox) +
                                     "], \"plain.bmp\": [[10, 10, 30, 30]], \"t_face.png\": [[0, 0, 50, 50]]}");
  const std::string args = "faces --truth " + truth + " " + folder.Path("pictures");
  const CommandRun one = RunOrvane("evaluate " + args + " --jobs 1");
  ASSERT_EQ(one.exitCode, 0) << one.err;
  const QJsonObject whole = QJsonDocument::fromJson(QByteArray::fromStdString(one.out)).object();
  ASSERT_EQ(whole["images"].toInt(), 8);
  ASSERT_GE(whole["matched"].toInt(), 2);
  ASSERT_GE(whole["false_positives"].toInt(), 1);

  const CommandRun two = RunOrvane("evaluate " + args + " --jobs 2");
  ASSERT_EQ(two.exitCode, 0) << two.err;
  EXPECT_EQ(testing::WithoutTimes(two.out), testing::WithoutTimes(one.out));

  // Shards of 2, 3 and 3 images, each on two jobs.
  const CommandRun merged = testing::MergedShards(args + " --jobs 2", 3, folder);
  ASSERT_EQ(merged.exitCode, 0) << merged.err;
  EXPECT_EQ(testing::WithoutTimes(merged.out), testing::WithoutTimes(one.out));
}

struct Refusal {
  const char* name;
  std::string truth;  // written as truth.json; empty: none
  std::string args;   // after "evaluate faces"; @DIR@ stands for the scratch folder
  int exitCode;
  std::string err;  // the start of stderr, @DIR@ for the scratch folder
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class EvaluateFacesRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(EvaluateFacesRefuses, WithAClearMessageAndNoResult) {
  const Refusal& c = GetParam();
  ScratchFolder folder;
  folder.Write("pictures/notes.txt", "not a picture");
  folder.Write("empty/notes.txt", "not a picture");
  ASSERT_TRUE(Plain(QImage::Format_RGB888).save(QString::fromStdString(folder.Path("pictures/plain.bmp"))));
  if (!c.truth.empty()) folder.Write("truth.json", c.truth);
  testing::MakeFifo(folder.Path("fifo.json"));
  const CommandRun run = RunOrvane("evaluate faces " + InFolder(c.args, folder.path()));
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(run.out, "");
  const std::string err = InFolder(c.err, folder.path());
  EXPECT_EQ(run.err.substr(0, err.size()), err);
  EXPECT_EQ(run.err.back(), '\n');
}

constexpr const char* kTruthAt = "--truth @DIR@/truth.json @DIR@/pictures";
constexpr const char* kUsage =
    "usage: orvane evaluate faces [--engine device|reference] [--jobs N] [--shard K/N] --truth TRUTH.json DIR\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, EvaluateFacesRefuses,
    ::testing::Values(
        Refusal{"BrokenJson", "{\"plain.bmp\": [[1, 2, 3, 4]],\n\"x\"}", kTruthAt, 1,
                "orvane evaluate faces: @DIR@/truth.json: line 2: not valid JSON ("},
        Refusal{"BadBox", "{\"plain.bmp\": [[1, 2, 3]]}", kTruthAt, 1,
                "orvane evaluate faces: @DIR@/truth.json: \"plain.bmp\" box 1: expected [x, y, w, h]"},
        Refusal{"TruthNamesAMissingPicture", "{\"plain.bmp\": [], \"gone.jpg\": []}", kTruthAt, 1,
                "orvane evaluate faces: @DIR@/truth.json: \"gone.jpg\" is not an image in @DIR@/pictures\n"},
        Refusal{"TruthNamesANonImage", "{\"notes.txt\": []}", kTruthAt, 1,
                "orvane evaluate faces: @DIR@/truth.json: \"notes.txt\" is not an image in @DIR@/pictures\n"},
        Refusal{"NoTruthFile", "", kTruthAt, 1,
                "orvane evaluate faces: cannot read the truth file @DIR@/truth.json: No such file or directory\n"},
        Refusal{"FifoAsTruthFile", "", "--truth @DIR@/fifo.json @DIR@/pictures", 1,
                "orvane evaluate faces: cannot read the truth file @DIR@/fifo.json: not a regular file (a FIFO)\n"},
        Refusal{"NoFolder", "{}", "--truth @DIR@/truth.json @DIR@/none", 1,
                "orvane evaluate faces: no such folder @DIR@/none\n"},
        Refusal{"NoPictures", "{}", "--truth @DIR@/truth.json @DIR@/empty", 1,
                "orvane evaluate faces: no images (.bmp, .jpg, .jpeg, .png) in @DIR@/empty\n"},
        Refusal{"NoTruthOption", "{}", "@DIR@/pictures", 2, kUsage},
        Refusal{"NoFolderArgument", "{}", "--truth @DIR@/truth.json", 2, kUsage},
        Refusal{"NoJobs", "{}", std::string(kTruthAt) + " --jobs 0", 2, kUsage},
        Refusal{"JobsNotANumber", "{}", std::string(kTruthAt) + " --jobs 2x", 2, kUsage},
        Refusal{"JobsWithoutNumber", "{}", std::string(kTruthAt) + " --jobs", 2, kUsage},
        Refusal{"ShardPastItsCount", "{}", std::string(kTruthAt) + " --shard 3/2", 2, kUsage},
        Refusal{"ShardZero", "{}", std::string(kTruthAt) + " --shard 0/2", 2, kUsage},
        Refusal{"ShardWithoutCount", "{}", std::string(kTruthAt) + " --shard 1/", 2, kUsage},
        Refusal{"TwoShards", "{}", std::string(kTruthAt) + " --shard 1/2 --shard 2/2", 2, kUsage}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane
