#include "host/window_place.h"

#include <optional>
#include <utility>

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "host/window_scale.h"
#include "widgetkit/user_settings.h"

namespace orvane {
namespace {

struct PlaceCase {
  std::optional<QPoint> saved;
  int copy;
  QPoint expected;
};

TEST(OpeningPosition, SavedPlaceOrCentreThenOneStepPerCopyKeptOnTheScreen) {
  const QRect screen(0, 0, 1024, 768);
  const QSize size(486, 419);
  const PlaceCase cases[] = {
      {std::nullopt, 0, {268, 174}},
      {std::nullopt, 1, {300, 206}},
      {QPoint(40, 50), 0, {40, 50}},
      {QPoint(40, 50), 2, {104, 114}},
      {QPoint(-20, 5), 0, {0, 5}},          // partly off the screen: pulled back onto it
      {QPoint(3000, 2000), 0, {268, 174}},  // on a screen no longer there: the centre
      {QPoint(530, 340), 1, {538, 349}},    // a copy's step stops at the screen's edge
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.saved ? QStringLiteral("%1,%2").arg(c.saved->x()).arg(c.saved->y()).toStdString() : "none");
    EXPECT_EQ(OpeningPosition(c.saved, size, screen, c.copy), c.expected);
  }
}

TEST(WindowPlace, ASecondCopyOpensOffsetAndTheLastPlaceIsRemembered) {
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QWidget first, second, next;
  for (QWidget* w : {&first, &second, &next}) w->resize(200, 100);
  auto firstPlace = std::make_unique<WindowPlace>(&first);
  {
    const WindowPlace secondPlace(&second);
    EXPECT_EQ(firstPlace->copy(), 0);
    EXPECT_EQ(secondPlace.copy(), 1);
    EXPECT_EQ(second.pos(), first.pos() + QPoint(WindowPlace::kCopyStep, WindowPlace::kCopyStep));
  }
  first.move(50, 60);
  firstPlace.reset();
  const WindowPlace nextPlace(&next);
  EXPECT_EQ(nextPlace.copy(), 0);
  EXPECT_EQ(next.pos(), QPoint(50, 60));
}

// The scale is kept with the place: the window opens at the scale it was left at, at that size
// when it is placed; a scale no longer offered leaves it at the device's own.
TEST(WindowPlace, TheWindowOpensAtTheScaleItWasLeftAt) {
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QWidget first, second, third;
  WindowScale firstScale, secondScale, thirdScale;
  for (const auto& pair : {std::pair{&first, &firstScale}, {&second, &secondScale}, {&third, &thirdScale}}) {
    QWidget* window = pair.first;  // named apart: clang before 16 cannot capture a structured binding
    QObject::connect(pair.second, &WindowScale::changed, window, [window](int percent) { window->resize(2 * percent, percent); });
  }
  std::optional<WindowPlace> place(std::in_place, &first, &firstScale);
  EXPECT_EQ(firstScale.percent(), WindowScale::kNormalPercent);
  firstScale.Set(300);
  first.move(20, 30);
  place.reset();

  place.emplace(&second, &secondScale);
  EXPECT_EQ(secondScale.percent(), 300);
  EXPECT_EQ(second.size(), QSize(600, 300));
  EXPECT_EQ(second.pos(), QPoint(20, 30));
  place.reset();

  UserSettings()->setValue(QStringLiteral("window/scale"), 125);
  place.emplace(&third, &thirdScale);
  EXPECT_EQ(thirdScale.percent(), WindowScale::kNormalPercent);
  place.reset();
}

}  // namespace
}  // namespace orvane
