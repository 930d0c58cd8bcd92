#include "facedetect/detect_texts.h"

#include <cstdio>

#include "codepage/gbk.h"

namespace orvane {

namespace {

// Texts are kept in UTF-8 here for reading and turned into GBK when shown.
std::string Format(const char* utf8Pattern, int a, int b = 0) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, utf8Pattern, a, b);
  return gbk::FromUtf8(buffer);
}

// Tilts below half a turn lean right; the others lean left by what is left of the full turn.
constexpr int kHalfTurn = 180;
constexpr int kFullTurn = 360;

}  // namespace

std::string PreprocessingText() { return gbk::FromUtf8("  进行图象预处理中..."); }

std::string ProgressText(uint32_t regions, int percent) {
  return Format("  正在%d个候选肤色区域中检测人脸... (%d%%)", static_cast<int>(regions), percent);
}

std::string FinishedText(int marked) {
  return Format("  人脸检测完毕，发现%d个可能的人脸。(单击图象放大)", marked);
}

std::string TiltLabel(int angle) {
  if (angle < 0) return gbk::FromUtf8("无法确定角度");
  if (angle == 0) return gbk::FromUtf8("没有倾斜");
  if (angle < kHalfTurn) return Format("右倾%d度", angle);
  return Format("左倾%d度", kFullTurn - angle);
}

}  // namespace orvane
