// FaceEngine::DetectProc: one detection, from the photograph to the marked faces, on the worker.
#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <vector>

#include "facedetect/detect_texts.h"
#include "facedetect/face_engine.h"
#include "facedetect/gray_image.h"
#include "imaging/dib_image.h"
#include "textentry/gbk.h"

namespace orvane {

namespace {

// Region and face rectangles are in rows from the bottom; drawing is in rows from the top.
void Outline(QPainter* dc, const RegionRect& r, int32_t height) {
  const QPoint points[5] = {{r.x0, height - r.y0}, {r.x0, height - r.y1}, {r.x1, height - r.y1},
                            {r.x1, height - r.y0}, {r.x0, height - r.y0}};
  dc->drawPolyline(points, 5);
}

// Mean of the skin map over a face rectangle; pixels outside the map count as not skin, so a
// face reaching past the image is judged without reading past it.
uint32_t SkinMean(const GrayImage& skin, const RegionRect& f) {
  const int64_t w = f.x1 - f.x0;
  const int64_t h = f.y1 - f.y0;
  if (w <= 0 || h <= 0) return 0;
  const int32_t cx0 = std::max(f.x0, 0);
  const int32_t cy0 = std::max(f.y0, 0);
  const int32_t cx1 = std::min<int64_t>(int64_t{f.x0} + w, skin.Width());
  const int32_t cy1 = std::min<int64_t>(int64_t{f.y0} + h, skin.Height());
  uint64_t sum = 0;
  for (int32_t y = cy0; y < cy1; ++y) {
    const uint8_t* row = skin.Row(static_cast<uint32_t>(y));
    for (int32_t x = cx0; x < cx1; ++x) sum += row[x];
  }
  return static_cast<uint32_t>(sum / static_cast<uint64_t>(w * h));
}

// Tilt of a face from its ring profile at 19 x 19. The face's rectangle is clipped to the image
// before resampling, so only pixels of the image are read.
int FaceTilt(const GrayImage& gray, const RegionRect& f, const TiltModel& model) {
  const int32_t x0 = std::max(f.x0, 0);
  const int32_t y0 = std::max(f.y0, 0);
  const int32_t x1 = std::min<int64_t>(f.x1, gray.Width());
  const int32_t y1 = std::min<int64_t>(f.y1, gray.Height());
  if (x1 <= x0 || y1 <= y0) return -1;
  FacePatch patch;
  patch.ResampleFrom(gray, x0, y0, x1 - x0, y1 - y0);
  int32_t profile[FacePatch::kSectors];
  patch.RingProfile(profile);
  return static_cast<int>(model.EstimateTilt(profile));
}

bool CanDrawText() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

uint32_t FaceEngine::DetectProc(FaceEngine* engine) {
  FaceEngine& e = *engine;
  e.ShowStatus(PreprocessingText());
  e.Lock();
  e.m_state = kEngineDetecting;
  e.Unlock();
  e.Repaint();

  DibImage image;
  e.Lock();
  image.Attach(e.m_sourceBitmap);
  e.Unlock();
  const int32_t width = image.Width();
  const int32_t height = image.Height();

  int marked = 0;
  // Ends the detection as the last steps do: state finished, source kept, worker cleared.
  auto finish = [&](bool markedFaces) {
    if (!markedFaces) {
      e.Lock();
      e.m_state = kEngineFinished;
      e.Unlock();
      e.Repaint();
    }
    image.Detach();
    e.Lock();
    e.m_worker = nullptr;
    e.Unlock();
    e.ShowStatus(FinishedText(marked));
    return 0u;
  };

  GrayImage skin;
  if (skin.FromDibByTable(image, e.m_skinTable) < 0) return finish(false);
  const BitmapHandle skinBitmap = skin.ToDib();
  if (skinBitmap == nullptr) return finish(false);
  e.Lock();
  e.m_skinBitmap = skinBitmap;
  e.Unlock();
  e.Repaint();

  const QPen pen(QColor(0, 255, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  RegionRect regions[kMaxRegions];
  const uint32_t n = skin.FindSkinRegions(regions, kMaxRegions);

  // The candidate image goes on without outlines (a null handle) when it cannot be made.
  DibImage candidates;
  if (candidates.Create(width, height, 24)) {
    QPainter* dc = candidates.LendDc();
    image.Draw(dc, 0, 0, width, height, 0, 0, width, height);
    dc->setPen(pen);
    for (uint32_t i = 0; i < n; ++i) Outline(dc, regions[i], height);
    candidates.ReturnDc();
  }
  const BitmapHandle candidateBitmap = candidates.Detach();
  e.Lock();
  e.m_candidateBitmap = candidateBitmap;
  e.Unlock();
  e.Repaint();

  e.ShowStatus(ProgressText(n, 0));
  GrayImage gray;
  if (gray.FromDib(image) < 0) return finish(false);
  const double step = 100.0 / n;
  std::vector<RegionRect> candidateRegions;
  if (e.m_result) candidateRegions.assign(regions, regions + n);
  std::vector<MarkedFace> markedFaces;
  uint32_t faces = 0;
  GrayImage window;
  for (uint32_t i = 0; i < n; ++i) {
    const RegionRect region = regions[i];
    const int32_t w = region.x1 - region.x0;
    const int32_t h = region.y1 - region.y0;
    if (w > 25 && h > 25 && window.Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h)) >= 0) {
      window.CopyFrom(gray, static_cast<uint32_t>(region.x0), static_cast<uint32_t>(region.y0));
      RegionRect face;
      if (FindFace(window, &face, e.m_templates, e.m_masks, e.m_tiltModel) >= 0) {
        // Faces overwrite the records from the start; face k never passes region i.
        regions[faces++] = {face.x0 + region.x0, face.y0 + region.y0, face.x1 + region.x0, face.y1 + region.y0};
      }
    }
    e.ShowStatus(ProgressText(n, static_cast<int>(i * step)));
  }
  e.ShowStatus(ProgressText(n, 100));

  e.Lock();
  if (QPainter* dc = image.LendDc()) {
    const bool withText = CanDrawText();
    dc->setBackground(QColor(0, 255, 0));
    // Labels sit on a green box, as text on a fresh device context does.
    dc->setBackgroundMode(Qt::OpaqueMode);
    for (uint32_t k = 0; k < faces; ++k) {
      const RegionRect& f = regions[k];
      if (SkinMean(skin, f) <= 9) continue;
      const int angle = FaceTilt(gray, f, e.m_tiltModel);
      ++marked;
      if (e.m_result) markedFaces.push_back({f, angle, TiltLabel(angle)});
      dc->setPen(pen);
      Outline(dc, f, height);
      if (withText) {
        const std::u16string label = gbk::ToUtf16(TiltLabel(angle));
        dc->setPen(QColor(0, 0, 0));
        const QFontMetrics metrics(dc->font());
        // The label's top-left corner is the given point.
        dc->drawText(f.x0 + 7, (height - f.y0) - 10 + metrics.ascent(),
                     QString::fromUtf16(label.data(), static_cast<qsizetype>(label.size())));
      }
    }
    image.ReturnDc();
  }
  e.m_state = kEngineFinished;
  e.Unlock();
  e.Repaint();
  if (e.m_result) e.m_result(candidateRegions, markedFaces);
  return finish(true);
}

}  // namespace orvane
