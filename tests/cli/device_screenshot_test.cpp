// `orvane keys --screenshot` paints what the device paints: its status line matches, pixel for
// pixel, a grab of the control itself laid out at the same size and given the same keys.
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/device_screenshot.h"
#include "control/orvane_ctrl.h"
#include "tests/cli/orvane_run.h"

namespace orvane {
namespace {

using testing::CommandRun;
using testing::RunOrvane;
using testing::ScratchFolder;

constexpr int kDeviceWidth = cli::kDeviceScreenWidth;
constexpr int kDeviceHeight = cli::kDeviceScreenHeight;

QImage GrabControl(const std::vector<std::string>& keys) {
  COrvaneCtrl ctrl;
  ctrl.resize(kDeviceWidth, kDeviceHeight);
  ctrl.show();
  for (const std::string& key : keys) ctrl.SendKey(key);
  const QRect status = ctrl.statusLine()->geometry();
  return ctrl.grab().toImage().copy(status).convertToFormat(QImage::Format_RGB32);
}

QImage StatusLineOf(const QImage& shot) {
  return shot.copy(0, kDeviceHeight - COrvaneCtrl::kStatusHeight, kDeviceWidth, COrvaneCtrl::kStatusHeight)
      .convertToFormat(QImage::Format_RGB32);
}

// How the tool is given the keys.
enum class KeysGiven { kOnTheCommandLine, kInAScript };

struct Session {
  const char* name;
  std::vector<std::string> keys;
  KeysGiven given = KeysGiven::kOnTheCommandLine;
};

class DeviceScreenshot : public ::testing::TestWithParam<Session> {};

TEST_P(DeviceScreenshot, StatusLineMatchesTheControlsOwnPainting) {
  const std::vector<std::string>& keys = GetParam().keys;
  ScratchFolder folder;
  const std::string png = folder.Path("shot.png");
  std::string args = "keys --screenshot " + png;
  if (GetParam().given == KeysGiven::kInAScript) {
    std::string script;
    for (const std::string& key : keys) script += key + "\n";
    args += " --script " + folder.Write("session.keys", script);
  } else {
    for (const std::string& key : keys) args += " '" + key + "'";
  }
  const CommandRun run = RunOrvane(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");

  const QImage shot(QString::fromStdString(png));
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.size(), QSize(kDeviceWidth, kDeviceHeight));
  const QImage expected = GrabControl(keys);
  const QImage actual = StatusLineOf(shot);
  ASSERT_EQ(actual.size(), expected.size());
  EXPECT_TRUE(actual == expected);
  // The status line holds text: not a blank strip that would match any blank strip.
  int inked = 0;
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x) inked += actual.pixel(x, y) != actual.pixel(0, 0);
  EXPECT_GT(inked, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, DeviceScreenshot,
    ::testing::Values(Session{"PinyinCandidates", {"#", "@", "1", "Z", "H", "O"}},
                      Session{"PinyinChosenAndComposing", {"#", "@", "1", "Z", "H", "O", "2", "N", "I"}},
                      Session{"MainMenu", {"#", "@"}},
                      Session{"Script", {"#", "@", "1", "X", "I", "N", "G"}, KeysGiven::kInAScript},
                      Session{"English", {"H", "I"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Different sessions give different pictures: the comparison can fail.
TEST(DeviceScreenshotStatus, DiffersBetweenSessions) {
  EXPECT_FALSE(GrabControl({"#", "@"}) == GrabControl({"#", "@", "1", "Z"}));
}

}  // namespace
}  // namespace orvane
