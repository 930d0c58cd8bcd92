#include "facedetect/face_marks.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <vector>

#include "codepage/gbk.h"
#include "imaging/dib_image.h"

namespace orvane {

namespace {

const QColor kMarkColour(0, 255, 0);
const QColor kLabelColour(0, 0, 0);
constexpr int kOutlineWidth = 3;
// How far from its line the outline pen can colour a pixel: half its width, rounded up, and a spare.
constexpr int kOutlineReach = kOutlineWidth;
// A label's top-left corner, from the face's left edge and bottom row as displayed.
constexpr int kLabelDx = 7;
constexpr int kLabelDy = -10;
// Room around a label's box for its glyphs' overhang.
constexpr int kLabelSpare = 8;

QString LabelText(const std::string& gbkLabel) {
  const std::u16string label = gbk::ToUtf16(gbkLabel);
  return QString::fromUtf16(label.data(), static_cast<qsizetype>(label.size()));
}

QPoint LabelBaseline(const RegionRect& face, int32_t height, const QFontMetrics& metrics) {
  // drawText places the baseline; the label's top-left corner is the given point.
  return {face.x0 + kLabelDx, (height - face.y0) + kLabelDy + metrics.ascent()};
}

// The pixels an outline can touch, as separate areas: a band along each edge, or the whole box
// when it is too small to leave an untouched middle.
std::vector<QRect> OutlineAreas(const RegionRect& r, int32_t height) {
  const int left = std::min(r.x0, r.x1), right = std::max(r.x0, r.x1);
  const int top = height - std::max(r.y0, r.y1), bottom = height - std::min(r.y0, r.y1);
  const int m = kOutlineReach;
  if (bottom - top <= 2 * m + 1 || right - left <= 2 * m + 1)
    return {QRect(QPoint(left - m, top - m), QPoint(right + m, bottom + m))};
  return {QRect(QPoint(left - m, top - m), QPoint(right + m, top + m)),
          QRect(QPoint(left - m, bottom - m), QPoint(right + m, bottom + m)),
          QRect(QPoint(left - m, top + m + 1), QPoint(left + m, bottom - m - 1)),
          QRect(QPoint(right - m, top + m + 1), QPoint(right + m, bottom - m - 1))};
}

}  // namespace

void FaceMarks::OutlineOn(QPainter* dc, const RegionRect& r, int32_t height) {
  dc->setPen(QPen(kMarkColour, kOutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPoint points[5] = {{r.x0, height - r.y0}, {r.x0, height - r.y1}, {r.x1, height - r.y1},
                            {r.x1, height - r.y0}, {r.x0, height - r.y0}};
  dc->drawPolyline(points, 5);
}

void FaceMarks::LabelOn(QPainter* dc, const RegionRect& face, int32_t height, const std::string& gbkLabel) {
  dc->setBackground(kMarkColour);
  // Labels sit on a green box, as text on a fresh device context does.
  dc->setBackgroundMode(Qt::OpaqueMode);
  dc->setPen(kLabelColour);
  dc->drawText(LabelBaseline(face, height, QFontMetrics(dc->font())), LabelText(gbkLabel));
}

void FaceMarks::Outline(DibImage& image, const RegionRect& r) {
  const int32_t height = image.Height();
  for (const QRect& area : OutlineAreas(r, height))
    image.DrawInArea(area, [&](QPainter* dc) { OutlineOn(dc, r, height); });
}

const QFontMetrics& FaceMarks::Metrics() {
  if (!m_metrics) {
    // The font of a painter on an image, as the labels are drawn with.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    m_metrics.emplace(painter.font());
  }
  return *m_metrics;
}

void FaceMarks::Label(DibImage& image, const RegionRect& face, const std::string& gbkLabel) {
  const int32_t height = image.Height();
  const QFontMetrics& metrics = Metrics();
  const QString text = LabelText(gbkLabel);
  const QPoint baseline = LabelBaseline(face, height, metrics);
  const QRect box = QRect(baseline.x(), baseline.y() - metrics.ascent(), metrics.horizontalAdvance(text),
                          metrics.height())
                        .united(metrics.boundingRect(text).translated(baseline))
                        .adjusted(-kLabelSpare, -kLabelSpare, kLabelSpare, kLabelSpare);
  image.DrawInArea(box, [&](QPainter* dc) { LabelOn(dc, face, height, gbkLabel); });
}

}  // namespace orvane
