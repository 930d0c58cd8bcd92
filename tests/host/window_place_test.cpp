#include "host/window_place.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orvane
