/*
 * Builds a property page of fixed size that holds one label. Sizes are given in dialog units and
 * scaled to pixels from the measured page font, so the font has to be set before anything is laid
 * out.
 */
#include "registration/prop_page.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>

namespace orvane::registration {
namespace {

// Rounds value * numerator / denominator to the nearest integer, halves away from zero.
int MulDiv(int value, int numerator, int denominator) {
  // Widened first, because the product of two ints may not fit in an int.
  long long product = static_cast<long long>(value) * numerator;
  // Division truncates toward zero, so half is added with the product's sign: 10 / 4 gives 12 / 4
  // = 3, and -10 / 4 gives -3.
  long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

QSize DialogBaseUnits(const QFont& font) {
  QFontMetrics metrics(font);
  int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The sample has 52 letters, so letters / 26 is twice the average width; adding 1 before halving
  // rounds it. A width of 390 gives 15, then 16 / 2 = 8.
  return QSize((letters / 26 + 1) / 2, metrics.height());
}

QRect DialogUnitsToPixels(const QRect& units, const QSize& base) {
  return QRect(MulDiv(units.x(), base.width(), 4), MulDiv(units.y(), base.height(), 8),
               MulDiv(units.width(), base.width(), 4), MulDiv(units.height(), base.height(), 8));
}

QString COrvanePropPage::Caption() { return QStringLiteral("Orvane Simulator Dirude"); }

QFont COrvanePropPage::PageFont() {
  QString family = QStringLiteral("Tahoma");
  if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive))
    family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  QFont font(family);
  font.setPointSize(11);
  font.setWeight(QFont::Normal);
  return font;
}

COrvanePropPage::COrvanePropPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("COrvanePropPage"));
  setFont(PageFont());
  QSize base = DialogBaseUnits(font());
  setFixedSize(DialogUnitsToPixels(QRect(0, 0, kWidthUnits, kHeightUnits), base).size());
  label_ = new QLabel(QStringLiteral("No settings here"), this);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setGeometry(DialogUnitsToPixels(QRect(kLabelX, kLabelY, kLabelWidth, kLabelHeight), base));
}

}  // namespace orvane::registration
