// FaceEngine: finds the faces in one true-colour photograph and marks them. It builds its tilt model
// once and matches against a face model (face_model.h: skin table, 24 rotated face templates and
// weight masks) it shares; a detection runs on a worker thread (DetectProc) that publishes three images under the engine's lock and reports its
// progress through two callbacks. The engine knows no widget: whoever shows the results (the face
// pane, the command-line tool) supplies the callbacks and reads the images under the lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "facedetect/face_model.h"
#include "facedetect/face_patch.h"
#include "facedetect/region_rect.h"
#include "facedetect/skin_table.h"
#include "facedetect/tilt_model.h"
#include "imaging/dib_section.h"

namespace orvane {

class DibImage;
class GrayImage;

enum EngineState : int32_t {
  kEngineDetecting = 0,
  kEngineFinished = 1,
  kEngineIdle = 3,
};

class FaceEngine {
 public:
  static constexpr int kOrientations = kFaceOrientations;
  // Template k shows the face turned by k steps of this many degrees.
  static constexpr int kDegreesPerOrientation = 360 / kOrientations;
  static constexpr uint32_t kMaxRegions = 200;

  // Called on the worker thread. The status text is GBK. Receivers that own widgets must hand
  // the work to their own thread (the worker never calls them while it holds the lock).
  using StatusSink = std::function<void(const std::string& gbkText)>;
  using RepaintSink = std::function<void()>;
  // A face the worker marked: its rectangle (rows from the bottom), tilt and GBK label.
  struct MarkedFace {
    RegionRect rect;
    int tilt;
    std::string label;
  };
  // The candidate regions and the marked faces of a detection, told once after the faces are
  // drawn and before the worker clears its pointer (for tools that report them).
  using ResultSink = std::function<void(const std::vector<RegionRect>& regions,
                                        const std::vector<MarkedFace>& faces)>;

  // With the built-in face model.
  FaceEngine();
  explicit FaceEngine(std::shared_ptr<const FaceModel> model);
  // Waits for a running worker, then releases the bitmaps.
  ~FaceEngine();
  FaceEngine(const FaceEngine&) = delete;
  FaceEngine& operator=(const FaceEngine&) = delete;

  // Guards the state, the worker pointer, the three bitmaps and the source pixels while the
  // worker draws into them. Hold it with std::lock_guard.
  void lock() { m_lock.lock(); }
  void unlock() { m_lock.unlock(); }

  // The model the next detection matches against; one running keeps the model it began with.
  void SetModel(std::shared_ptr<const FaceModel> model);

  // The worker's priority: below normal in the device, so that its window stays responsive while
  // a detection runs; normal for a tool that only waits for the results, so that it runs at the
  // machine's full speed beside other work. Set it while no detection runs.
  enum class WorkerPriority {
    kBelowNormal,
    kNormal,
  };
  void SetWorkerPriority(WorkerPriority priority) { m_workerPriority = priority; }

  // Null sinks show nothing. Set them while no detection runs.
  void SetStatusSink(StatusSink sink) { m_status = std::move(sink); }
  void SetRepaintSink(RepaintSink sink) { m_repaint = std::move(sink); }
  void SetResultSink(ResultSink sink) { m_result = std::move(sink); }

  // Read under the lock.
  EngineState state() const { return m_state; }
  const std::thread* worker() const { return m_worker; }
  BitmapHandle skinBitmap() const { return m_skinBitmap; }
  BitmapHandle candidateBitmap() const { return m_candidateBitmap; }
  BitmapHandle sourceBitmap() const { return m_sourceBitmap; }
  uint32_t width() const { return m_width; }
  uint32_t height() const { return m_height; }

  // Deletes the skin-map, candidate and source bitmaps, in this order, and nulls their handles.
  void ReleaseBitmaps();

  // Starts a detection of a 24-bit image, taking its bitmap over. False, with the image and the
  // running detection untouched, while a worker runs or when the image is empty or not 24-bit.
  bool StartDetection(DibImage& image);
  // Waits until no worker thread is left (for callers without an event loop).
  void WaitForWorker();

  // The worker's procedure: one whole detection of the source bitmap. Always 0.
  static uint32_t DetectProc(FaceEngine* engine);

  // Searches one candidate window at up to 13 scales for the 19 x 19 window that best matches a
  // face. 15 x the matching template's index, or -15 when nothing matched (rect then untouched).
  // rect is in the window's coordinates; bestScore, when given, receives the best score.
  static int FindFace(const GrayImage& window, RegionRect* rect, const FacePatch templates[kOrientations],
                      const FacePatch masks[kOrientations], const TiltModel& tiltModel,
                      double* bestScore = nullptr);

  // The model's; read while no detection runs.
  const FacePatch* templates() const { return m_model->templates(); }
  const FacePatch* masks() const { return m_model->masks(); }
  const TiltModel& tiltModel() const { return m_tiltModel; }

 private:
  // One run of DetectProc, step by step (detect_proc.cpp).
  class Detection;

  void ShowStatus(const std::string& gbkText) const;
  void Repaint() const;
  // The model under the lock, for a detection to keep.
  std::shared_ptr<const FaceModel> model();

  std::mutex m_lock;
  std::shared_ptr<const FaceModel> m_model;  // guarded by the lock
  TiltModel m_tiltModel;
  WorkerPriority m_workerPriority = WorkerPriority::kBelowNormal;
  StatusSink m_status;
  RepaintSink m_repaint;
  ResultSink m_result;

  // The running worker: points at m_thread from the start of a detection until the worker
  // clears it near its end. m_thread itself is joined before it is reused and on destruction.
  std::thread* m_worker = nullptr;
  std::thread m_thread;
  uint32_t m_width = 0;
  uint32_t m_height = 0;
  EngineState m_state = kEngineIdle;
  BitmapHandle m_skinBitmap = nullptr;
  BitmapHandle m_candidateBitmap = nullptr;
  BitmapHandle m_sourceBitmap = nullptr;
};

}  // namespace orvane
