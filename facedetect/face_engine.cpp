#include "facedetect/face_engine.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "imaging/dib_image.h"

namespace orvane {

namespace {
// The worker runs below normal priority, so the user interface stays responsive: this many steps
// below the thread that starts it, and never below the lowest priority there is.
constexpr int kWorkerNiceSteps = 5;
constexpr int kLowestNice = 19;
}  // namespace

FaceEngine::FaceEngine() : FaceEngine(BuiltinFaceModel()) {}

FaceEngine::FaceEngine(std::shared_ptr<const FaceModel> model) : m_model(std::move(model)) { m_tiltModel.Build(); }

void FaceEngine::SetModel(std::shared_ptr<const FaceModel> model) {
  std::lock_guard hold(m_lock);
  m_model = std::move(model);
}

std::shared_ptr<const FaceModel> FaceEngine::model() {
  std::lock_guard hold(m_lock);
  return m_model;
}

FaceEngine::~FaceEngine() {
  // The worker uses the engine to its last step.
  WaitForWorker();
  ReleaseBitmaps();
}

void FaceEngine::ReleaseBitmaps() {
  for (BitmapHandle* handle : {&m_skinBitmap, &m_candidateBitmap, &m_sourceBitmap}) {
    if (*handle != nullptr) {
      DeleteBitmap(*handle);
      *handle = nullptr;
    }
  }
}

bool FaceEngine::StartDetection(DibImage& image) {
  if (image.Bitmap() == nullptr || image.BitsPerPixel() != kTrueColorBits) return false;
  {
    std::lock_guard hold(m_lock);
    if (m_worker != nullptr) return false;
  }

  // A finished worker may still be freeing its buffers after clearing its pointer.
  if (m_thread.joinable()) m_thread.join();
  ReleaseBitmaps();
  m_width = static_cast<uint32_t>(image.Width());
  m_height = static_cast<uint32_t>(image.Height());
  m_sourceBitmap = image.Detach();
  {
    std::lock_guard hold(m_lock);
    m_worker = &m_thread;
  }
  try {
    m_thread = std::thread([this, priority = m_workerPriority] {
      // Linux gives each thread its own nice value, a new thread the one of the thread that made it.
      if (priority == WorkerPriority::kBelowNormal) {
        const auto self = static_cast<id_t>(gettid());
        setpriority(PRIO_PROCESS, self, std::min(getpriority(PRIO_PROCESS, self) + kWorkerNiceSteps, kLowestNice));
      }
      DetectProc(this);
    });
  } catch (const std::system_error&) {
    // No thread could be had: the image goes back to the caller as it came.
    {
      std::lock_guard hold(m_lock);
      m_worker = nullptr;
    }
    image.Attach(m_sourceBitmap);
    m_sourceBitmap = nullptr;
    return false;
  }
  return true;
}

void FaceEngine::WaitForWorker() {
  if (m_thread.joinable()) m_thread.join();
}

void FaceEngine::ShowStatus(const std::string& gbkText) const {
  if (m_status) m_status(gbkText);
}

void FaceEngine::Repaint() const {
  if (m_repaint) m_repaint();
}

}  // namespace orvane
