// The reference face detector: boxes in the engine's coordinates whatever way the image is
// stored, and refusals that name their cause.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "imaging/dib_image.h"
#include "reference/reference_faces.h"

namespace orvane {
namespace {

const std::string kPortrait = std::string(FIXTURE_DIR) + "/portrait.bmp";

// The fixture's face, measured by eye: centre column and row counted from the top.
constexpr int kFaceCentreX = 60;
constexpr int kFaceCentreYFromTop = 62;

// A copy of a 24-bit image stored the other way round (top-down for a bottom-up source).
void CopyFlippedStorage(const DibImage& from, DibImage& to) {
  // The negative height asks for the opposite row order. ASSERT_TRUE leaves only this helper on
  // failure, not the test that called it.
  ASSERT_TRUE(to.Create(from.Width(), -from.Height(), 24));
  for (int y = 0; y < from.Height(); ++y) {
    // Bits() plus y times Pitch() reaches row y whether the pitch is positive or negative. Only
    // width times 3 bytes are copied, because the pitch may include padding and its sign depends
    // on the storage.
    std::memcpy(to.Bits() + static_cast<std::ptrdiff_t>(y) * to.Pitch(),
                from.Bits() + static_cast<std::ptrdiff_t>(y) * from.Pitch(),
                static_cast<size_t>(from.Width()) * 3);
  }
}

TEST(ReferenceFaces, FindsThePortraitsFaceWithRowsCountedFromTheBottom) {
  DibImage photo;
  ASSERT_EQ(photo.Load(kPortrait.c_str()), S_OK);
  ReferenceFaces found = FindReferenceFaces(photo);
  ASSERT_EQ(found.error, "");
  ASSERT_EQ(found.boxes.size(), 1u);
  const RegionRect& box = found.boxes[0];
  // The engine counts rows from the bottom, starting at 0. In an image 120 rows high, row 62 from
  // the top would be 120 - 1 - 62 = 57.
  const int centreRowFromBottom = photo.Height() - 1 - kFaceCentreYFromTop;
  EXPECT_LT(box.x0, kFaceCentreX);
  EXPECT_GT(box.x1, kFaceCentreX);
  EXPECT_LT(box.y0, centreRowFromBottom);
  EXPECT_GT(box.y1, centreRowFromBottom);
  // Both corners belong to the box, hence the + 1: x0 = 10 and x1 = 29 span 20 columns.
  EXPECT_GE(box.x1 - box.x0 + 1, 20);
  EXPECT_GE(box.y1 - box.y0 + 1, 20);
}

TEST(ReferenceFaces, SameBoxesForBottomUpAndTopDownStorage) {
  DibImage bottomUp, topDown;
  ASSERT_EQ(bottomUp.Load(kPortrait.c_str()), S_OK);
  CopyFlippedStorage(bottomUp, topDown);
  // Makes sure the two images really differ in storage, as otherwise equal boxes would prove
  // nothing.
  ASSERT_NE(bottomUp.Pitch() > 0, topDown.Pitch() > 0);
  ReferenceFaces a = FindReferenceFaces(bottomUp), b = FindReferenceFaces(topDown);
  // Must stop the test on a mismatch, since the loop indexes both lists by the length of the
  // first.
  ASSERT_EQ(a.boxes.size(), b.boxes.size());
  for (size_t i = 0; i < a.boxes.size(); ++i) {
    EXPECT_EQ(std::memcmp(&a.boxes[i], &b.boxes[i], sizeof(RegionRect)), 0) << i;
  }
}

TEST(ReferenceFaces, PlainImageHasNoFaces) {
  DibImage plain;
  ASSERT_TRUE(plain.Create(160, 120, 24));
  // With a negative pitch Bits() is at the highest row in memory, so the fill starts at the other
  // end. For a pitch of -480 and 120 rows that is 480 * 119 = 57,120 bytes before Bits(), and
  // 57,600 bytes are filled.
  std::memset(plain.Bits() + (plain.Pitch() < 0 ? plain.Pitch() * (plain.Height() - 1) : 0), 128,
              static_cast<size_t>(std::abs(plain.Pitch())) * plain.Height());
  ReferenceFaces found = FindReferenceFaces(plain);
  // Finding no face is a normal result: the error stays empty and so does the list.
  EXPECT_EQ(found.error, "");
  EXPECT_TRUE(found.boxes.empty());
}

struct Refusal {
  const char* name;
  int bitsPerPixel;
  const char* cascade;  // null: the installed one
  const char* expected; // part of the message
};

class ReferenceRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(ReferenceRefusals, NameTheirCauseAndGiveNoBoxes) {
  const Refusal& c = GetParam();
  DibImage image;
  ASSERT_TRUE(image.Create(64, 64, c.bitsPerPixel));
  ReferenceFaces found = c.cascade ? FindReferenceFaces(image, c.cascade) : FindReferenceFaces(image);
  EXPECT_NE(found.error.find(c.expected), std::string::npos) << found.error;
  EXPECT_TRUE(found.boxes.empty());
}

// The two cascade cases use 24-bit images so that the depth cannot be the cause of the refusal.
// The portrait bitmap stands for a file that exists but is no cascade.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceRefusals,
    testing::Values(
        Refusal{"MissingCascade", 24, "/nonexistent/faces.xml",
                "reference face cascade not found: /nonexistent/faces.xml (install the Debian package opencv-data"},
        Refusal{"UnreadableCascade", 24, FIXTURE_DIR "/portrait.bmp", "cannot be read: "},
        Refusal{"PaletteImage", 8, nullptr, "24-bit"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane
