/*
 * Builds a fixed-size page holding one label, with its measures given in dialog units and turned
 * into pixels through the page's font.
 */
#include "varnock/prop_page.h"

#include <QFontDatabase>
#include <QLabel>

#include "widgetkit/dialog_units.h"

namespace orvane::varnock {

QString COrvanePropPage::Caption() { return QStringLiteral("Orvane Simulator Dirude"); }

QFont COrvanePropPage::PageFont() {
  QString family = QStringLiteral("Tahoma");
  // The family is looked up first because Qt would otherwise substitute a font of its own choosing
  // without saying so.
  if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive))
    family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  QFont font(family);
  font.setPointSize(kPointSize);
  font.setWeight(QFont::Normal);
  return font;
}

COrvanePropPage::COrvanePropPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("COrvanePropPage"));
  // The font must be set before the base units are taken from it, or the page and label would be
  // sized for another font.
  setFont(PageFont());
  QSize base = DialogBaseUnits(font());
  setFixedSize(DialogUnitsToPixels(QRect(0, 0, kWidthUnits, kHeightUnits), base).size());
  auto* label = new QLabel(QStringLiteral("No settings here"), this);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(DialogUnitsToPixels(QRect(kLabelX, kLabelY, kLabelWidth, kLabelHeight), base));
}

}  // namespace orvane::varnock
