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
#include "facedetect/face_checks.h"
#include "facedetect/face_engine.h"
#include "facedetect/gray_image.h"
#include "imaging/dib_image.h"
#include "codepage/gbk.h"

namespace orvane {

namespace {

// Region and face rectangles are in rows from the bottom; drawing is in rows from the top.
void Outline(QPainter* dc, const RegionRect& r, int32_t height) {
  const QPoint points[5] = {{r.x0, height - r.y0}, {r.x0, height - r.y1}, {r.x1, height - r.y1},
                            {r.x1, height - r.y0}, {r.x0, height - r.y0}};
  dc->drawPolyline(points, 5);
}

// Text needs fonts, and Qt gives fonts only to a GUI application; without one (a bare test
// program) the faces are outlined but not labelled.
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
