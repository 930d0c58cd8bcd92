// FaceEngine::DetectProc: one detection, from the photograph to the marked faces, on the worker.
#include <mutex>
#include <vector>

#include "facedetect/detect_texts.h"
#include "facedetect/face_checks.h"
#include "facedetect/face_engine.h"
#include "facedetect/face_marks.h"
#include "facedetect/gray_image.h"
#include "facedetect/text_drawing.h"
#include "imaging/dib_image.h"

namespace orvane {

namespace {

// Candidate regions narrower or lower than this are too small to hold a face worth searching.
constexpr int32_t kMinSearchedSide = 26;
constexpr int kPercentDone = 100;

}  // namespace

class FaceEngine::Detection {
 public:
  explicit Detection(FaceEngine& engine) : m_engine(engine), m_model(engine.model()) {}

  void Run() {
    Begin();
    if (FindFaces()) {
      MarkFaces();
    } else {
      // A working image could not be had: the detection ends with nothing marked.
      SetState(kEngineFinished);
    }
    Finish();
  }

 private:
  // The detecting state is shown and the source photograph taken in for reading.
  void Begin() {
    m_engine.ShowStatus(PreprocessingText());
    SetState(kEngineDetecting);
    {
      std::lock_guard hold(m_engine);
      m_image.Attach(m_engine.m_sourceBitmap);
    }
    m_width = m_image.Width();
    m_height = m_image.Height();
  }

  void SetState(EngineState state) {
    {
      std::lock_guard hold(m_engine);
      m_engine.m_state = state;
    }
    m_engine.Repaint();
  }

  void Publish(BitmapHandle FaceEngine::*slot, BitmapHandle bitmap) {
    {
      std::lock_guard hold(m_engine);
      m_engine.*slot = bitmap;
    }
    m_engine.Repaint();
  }

  bool FindFaces() {
    if (!PublishSkinMap()) return false;
    PublishCandidates();
    return SearchCandidates();
  }

  bool PublishSkinMap() {
    if (m_skin.FromDibByTable(m_image, m_model->skinTable()) < 0) return false;
    const BitmapHandle skinBitmap = m_skin.ToDib();
    if (skinBitmap == nullptr) return false;
    Publish(&FaceEngine::m_skinBitmap, skinBitmap);
    return true;
  }

  // Finds the candidate regions and publishes the photograph with them outlined. The candidate
  // image goes on without outlines (a null handle) when it cannot be made.
  void PublishCandidates() {
    m_regionCount = m_skin.FindSkinRegions(m_regions, kMaxRegions);
    DibImage candidates;
    candidates.Attach(CopyDibSection(*m_image.Bitmap()));
    if (candidates.Bitmap() != nullptr)
      for (uint32_t i = 0; i < m_regionCount; ++i) FaceMarks::Outline(candidates, m_regions[i]);
    Publish(&FaceEngine::m_candidateBitmap, candidates.Detach());
  }

  // Searches every large enough region for its best face, telling the progress. The faces found
  // overwrite the region records from the start (face k never passes region i). False when the
  // grey image cannot be made.
  bool SearchCandidates() {
    m_engine.ShowStatus(ProgressText(m_regionCount, 0));
    if (m_gray.FromDib(m_image) < 0) return false;
    const double step = static_cast<double>(kPercentDone) / m_regionCount;
    if (m_engine.m_result) m_candidateRegions.assign(m_regions, m_regions + m_regionCount);
    GrayImage window;
    for (uint32_t i = 0; i < m_regionCount; ++i) {
      RegionRect face;
      if (SearchRegion(m_regions[i], window, face)) m_regions[m_faceCount++] = face;
      m_engine.ShowStatus(ProgressText(m_regionCount, static_cast<int>(i * step)));
    }
    m_engine.ShowStatus(ProgressText(m_regionCount, kPercentDone));
    return true;
  }

  // The best face of one region, in the photograph's coordinates.
  bool SearchRegion(const RegionRect& region, GrayImage& window, RegionRect& face) const {
    const int32_t w = region.x1 - region.x0;
    const int32_t h = region.y1 - region.y0;
    if (w < kMinSearchedSide || h < kMinSearchedSide) return false;
    if (window.Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h)) < 0) return false;
    window.CopyFrom(m_gray, static_cast<uint32_t>(region.x0), static_cast<uint32_t>(region.y0));
    RegionRect found;
    if (FindFace(window, &found, m_model->templates(), m_model->masks(), m_engine.m_tiltModel) < 0) return false;
    face = {found.x0 + region.x0, found.y0 + region.y0, found.x1 + region.x0, found.y1 + region.y0};
    return true;
  }

  // Outlines and labels, in the photograph itself, the faces on enough skin; the state turns to
  // finished in the same hold of the lock.
  void MarkFaces() {
    {
      std::lock_guard hold(m_engine);
      const bool withText = CanDrawText();
      FaceMarks marks;
      for (uint32_t k = 0; k < m_faceCount; ++k) {
        const RegionRect& f = m_regions[k];
        if (SkinMean(m_skin, f) < kMinFaceSkinMean) continue;
        const int angle = FaceTilt(m_gray, f, m_engine.m_tiltModel);
        ++m_marked;
        if (m_engine.m_result) m_markedFaces.push_back({f, angle, TiltLabel(angle)});
        FaceMarks::Outline(m_image, f);
        if (withText) marks.Label(m_image, f, TiltLabel(angle));
      }
      m_engine.m_state = kEngineFinished;
    }
    m_engine.Repaint();
    if (m_engine.m_result) m_engine.m_result(m_candidateRegions, m_markedFaces);
  }

  // The source stays the engine's; the worker is cleared and the count told.
  void Finish() {
    m_image.Detach();
    {
      std::lock_guard hold(m_engine);
      m_engine.m_worker = nullptr;
    }
    m_engine.ShowStatus(FinishedText(m_marked));
  }

  FaceEngine& m_engine;
  // Kept for the whole detection: a model the engine is given meanwhile waits for the next one.
  const std::shared_ptr<const FaceModel> m_model;
  DibImage m_image;
  int32_t m_width = 0;
  int32_t m_height = 0;
  GrayImage m_skin;
  GrayImage m_gray;
  RegionRect m_regions[kMaxRegions];
  uint32_t m_regionCount = 0;
  uint32_t m_faceCount = 0;
  int m_marked = 0;
  std::vector<RegionRect> m_candidateRegions;
  std::vector<MarkedFace> m_markedFaces;
};

uint32_t FaceEngine::DetectProc(FaceEngine* engine) {
  Detection(*engine).Run();
  return 0;
}

}  // namespace orvane
