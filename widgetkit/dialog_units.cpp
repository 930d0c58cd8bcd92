#include "widgetkit/dialog_units.h"

#include <QFontMetrics>
#include <QString>

namespace orvane {
namespace {

// A dialog unit is a quarter of the base width and an eighth of the base height.
constexpr int kUnitsPerBaseWidth = 4;
constexpr int kUnitsPerBaseHeight = 8;

// value * numerator / denominator rounded to the nearest integer, halves away from zero.
int MulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

QSize DialogBaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  constexpr int kLettersOfACase = 26;
  const int letters =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The average over both cases, rounded: half of (the sum over 26, plus one).
  return QSize((letters / kLettersOfACase + 1) / 2, metrics.height());
}

QRect DialogUnitsToPixels(const QRect& units, const QSize& base) {
  return QRect(MulDiv(units.x(), base.width(), kUnitsPerBaseWidth),
               MulDiv(units.y(), base.height(), kUnitsPerBaseHeight),
               MulDiv(units.width(), base.width(), kUnitsPerBaseWidth),
               MulDiv(units.height(), base.height(), kUnitsPerBaseHeight));
}

}  // namespace orvane
