/*
 * Builds a font whose family list puts the caller's faces ahead of a fixed row of CJK fallbacks.
 */
#include "control/device_fonts.h"

namespace orvane {

QFont DeviceFont(int pixelHeight, const QStringList& faces) {
  QStringList families = faces;
  families << QStringLiteral("AR PL UMing CN") << QStringLiteral("AR PL UMing TW")
           << QStringLiteral("WenQuanYi Zen Hei Mono") << QStringLiteral("Noto Sans Mono CJK SC")
           << QStringLiteral("WenQuanYi Zen Hei") << QStringLiteral("Noto Sans CJK SC");
  QFont font;
  font.setFamilies(families);
  // Pixels, not points, so the height does not follow the screen's DPI.
  font.setPixelSize(pixelHeight);
  font.setWeight(QFont::Normal);
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace orvane
