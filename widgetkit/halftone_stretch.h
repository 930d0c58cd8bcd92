// The panes' stretching mode: every source pixel maps onto the block of destination pixels it
// covers, and each destination pixel takes the average colour of the source area under it. So a
// shrunk photo is averaged rather than sampled, and an enlarged plot keeps its pixels as blocks
// instead of blurring them. Header-only, like the pane contract.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <vector>

namespace orvane {

namespace detail {

// Source cells and their share of destination cell d, for n source cells onto m destination ones.
struct Cover {
  int first = 0;
  std::vector<float> weights;
};

inline std::vector<Cover> Covers(int n, int m) {
  std::vector<Cover> covers(static_cast<size_t>(m));
  const double scale = static_cast<double>(n) / m;
  for (int d = 0; d < m; ++d) {
    const double from = d * scale, to = (d + 1) * scale;
    Cover& c = covers[static_cast<size_t>(d)];
    c.first = std::min(n - 1, static_cast<int>(from));
    for (int s = c.first; s < n && s < to; ++s)
      c.weights.push_back(static_cast<float>((std::min<double>(s + 1, to) - std::max<double>(s, from)) / scale));
  }
  return covers;
}

// Red, green and blue, kept apart while averaging.
constexpr int kChannels = 3;

}  // namespace detail

// The image stretched to width x height (both at least 1), as RGB32.
inline QImage HalftoneStretch(const QImage& source, int width, int height) {
  const QImage src = source.convertToFormat(QImage::Format_RGB32);
  if (src.isNull() || width < 1 || height < 1) return QImage();
  const std::vector<detail::Cover> across = detail::Covers(src.width(), width);
  const std::vector<detail::Cover> down = detail::Covers(src.height(), height);

  // Across first, into float rows of the source's height.
  std::vector<float> rows(static_cast<size_t>(src.height()) * width * detail::kChannels);
  for (int y = 0; y < src.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    float* out = &rows[static_cast<size_t>(y) * width * detail::kChannels];
    for (int x = 0; x < width; ++x) {
      const detail::Cover& c = across[static_cast<size_t>(x)];
      float r = 0, g = 0, b = 0;
      for (size_t i = 0; i < c.weights.size(); ++i) {
        const QRgb p = line[c.first + static_cast<int>(i)];
        r += c.weights[i] * qRed(p);
        g += c.weights[i] * qGreen(p);
        b += c.weights[i] * qBlue(p);
      }
      out[detail::kChannels * x] = r;
      out[detail::kChannels * x + 1] = g;
      out[detail::kChannels * x + 2] = b;
    }
  }
  QImage result(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    const detail::Cover& c = down[static_cast<size_t>(y)];
    QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < width; ++x) {
      float v[detail::kChannels] = {0, 0, 0};
      for (size_t i = 0; i < c.weights.size(); ++i) {
        const float* in = &rows[((static_cast<size_t>(c.first) + i) * width + static_cast<size_t>(x)) * detail::kChannels];
        for (int k = 0; k < detail::kChannels; ++k) v[k] += c.weights[i] * in[k];
      }
      const auto channel = [](float f) { return std::clamp(static_cast<int>(f + 0.5f), 0, 255); };
      line[x] = qRgb(channel(v[0]), channel(v[1]), channel(v[2]));
    }
  }
  return result;
}

// Draws `source` stretched onto `at` (the painter's coordinates) at the resolution of the painter's
// device: under a scaled painter the picture is stretched to the pixels it covers there, so an
// enlarged device shows its pictures as finely as their sources allow, not enlarged afterwards.
inline void DrawHalftone(QPainter& painter, const QImage& source, const QRect& at) {
  const QRect device = painter.worldTransform().mapRect(at);
  if (device.width() < 1 || device.height() < 1) return;
  const QTransform kept = painter.worldTransform();
  painter.resetTransform();
  painter.drawImage(device.topLeft(), HalftoneStretch(source, device.width(), device.height()));
  painter.setWorldTransform(kept);
}

}  // namespace orvane
