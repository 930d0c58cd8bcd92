// Images the tests make themselves: sections with known pixels and files of several depths in a
// scratch folder removed with it.
#pragma once

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include "imaging/dib_image.h"

namespace orvane::testing {

// Colour of the pixel at displayed (x, y) of the test pattern.
inline QColor PatternColor(int x, int y) { return QColor((x * 7) & 255, (y * 5) & 255, (x + y) & 255); }

// A 24-bit bottom-up image of the pattern.
inline void MakePattern(DibImage& image, int width, int height) {
  image.Create(width, height, 24);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.Bits() + static_cast<int64_t>(y) * image.Pitch();
    for (int x = 0; x < width; ++x) {
      const QColor c = PatternColor(x, y);
      row[3 * x] = static_cast<uint8_t>(c.blue());
      row[3 * x + 1] = static_cast<uint8_t>(c.green());
      row[3 * x + 2] = static_cast<uint8_t>(c.red());
    }
  }
}

// A photograph-like 24-bit picture: a skin-coloured oval face with dark eyes on a blue ground.
inline QImage FacePicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB888);
  image.fill(QColor(40, 70, 160));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double dx = (x - width / 2.0) / (width / 6.0), dy = (y - height / 2.0) / (height / 3.5);
      if (dx * dx + dy * dy <= 1.0) image.setPixelColor(x, y, QColor(224, 172, 140));
    }
  return image;
}

class ScratchFiles {
 public:
  QString Path(const QString& name) const { return m_dir.filePath(name); }
  QString Save(const QString& name, const QImage& image) const {
    const QString path = Path(name);
    image.save(path);
    return path;
  }

 private:
  QTemporaryDir m_dir;
};

}  // namespace orvane::testing
