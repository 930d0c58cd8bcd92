#include "facedetect/face_command.h"

#include <mutex>

#include "facedetect/text_drawing.h"
#include "imaging/dib_image.h"

namespace orvane {

const char* FaceOutcomeMessage(FaceOutcome outcome) {
  switch (outcome) {
    case FaceOutcome::kStarted: return "";
    // The device's own words.
    case FaceOutcome::kLoadFailed: return "Failed to load the file!";
    case FaceOutcome::kNotTrueColor: return "Use TureColor(24Bit) image only";
    case FaceOutcome::kStillDetecting: return "The last detection is not finished,please wait";
    case FaceOutcome::kNotStarted: return "The detection could not be started";
    case FaceOutcome::kTooLarge: return "The image is too large";
  }
  return "";
}

FaceOutcome StartFaceCommand(FaceEngine& engine, const std::string& fileName) {
  DibImage image;
  const HRESULT loaded = image.Load(fileName.c_str());
  if (loaded == E_OUTOFMEMORY) return FaceOutcome::kTooLarge;
  if (loaded < 0) return FaceOutcome::kLoadFailed;
  if (image.BitsPerPixel() != kTrueColorBits) return FaceOutcome::kNotTrueColor;
  {
    std::lock_guard hold(engine);
    if (engine.worker() != nullptr) return FaceOutcome::kStillDetecting;
  }
  EnsureTextDrawing();
  // The engine starts its worker in the device's order: worker stored, old bitmaps released, size
  // set, the photo handed over, then the thread runs.
  return engine.StartDetection(image) ? FaceOutcome::kStarted : FaceOutcome::kNotStarted;
}

}  // namespace orvane
