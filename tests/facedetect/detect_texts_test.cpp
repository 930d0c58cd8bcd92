// The worker's texts, GBK as the device shows them.
#include <gtest/gtest.h>

#include "facedetect/detect_texts.h"
#include "codepage/gbk.h"

namespace orvane {
namespace {

// Checks the tilt labels and the worker's status texts, turning the expected UTF-8 into GBK or the
// result back into UTF-8, so that the Chinese stays readable here.
struct LabelCase {
  int angle;
  const char* utf8;
};

class TiltLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(TiltLabelTest, NamesTheTilt) {
  EXPECT_EQ(TiltLabel(GetParam().angle), gbk::FromUtf8(GetParam().utf8));
}

// From 180 up the label counts the other way, 360 minus the angle: 345 gives left 15. -1 and 0
// have texts of their own.
INSTANTIATE_TEST_SUITE_P(Angles, TiltLabelTest,
                         testing::Values(LabelCase{-1, "无法确定角度"}, LabelCase{0, "没有倾斜"},
                                         LabelCase{15, "右倾15度"}, LabelCase{179, "右倾179度"},
                                         LabelCase{180, "左倾180度"}, LabelCase{345, "左倾15度"}));

TEST(DetectTextsTest, StatusTextsAreGbk) {
  EXPECT_EQ(PreprocessingText(), "  \xBD\xF8\xD0\xD0\xCD\xBC\xCF\xF3\xD4\xA4\xB4\xA6\xC0\xED\xD6\xD0...");
  EXPECT_EQ(gbk::ToUtf8(ProgressText(3, 66)), "  正在3个候选肤色区域中检测人脸... (66%)");
  EXPECT_EQ(gbk::ToUtf8(FinishedText(2)), "  人脸检测完毕，发现2个可能的人脸。(单击图象放大)");
}

}  // namespace
}  // namespace orvane
