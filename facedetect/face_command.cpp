#include "facedetect/face_command.h"

#include <cstdint>
#include <mutex>
#include <string>

#include "facedetect/text_drawing.h"
#include "imaging/dib_image.h"

namespace orvane {

namespace {

// 1073741824 as 1,073,741,824.
std::string WithThousands(int64_t value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

}  // namespace

std::string CutShortNote(const std::string& fileName) {
  return fileName + ": the file is cut short (the rest of the picture is filled in grey)";
}

const char* FaceOutcomeMessage(FaceOutcome outcome) {
  switch (outcome) {
    case FaceOutcome::kStarted: return "";
    // The device's own words.
    case FaceOutcome::kLoadFailed: return "Failed to load the file!";
    case FaceOutcome::kNotTrueColor: return "Use TureColor(24Bit) image only";
    case FaceOutcome::kStillDetecting: return "The last detection is not finished,please wait";
    case FaceOutcome::kNotStarted: return "The detection could not be started";
    case FaceOutcome::kTooLarge: {
      // The limit the code enforces: a true-colour section's pixel bytes, rows padded.
      static const std::string text = "The image is too large: its pixels (3 bytes each, every row padded to a "
                                      "multiple of 4 bytes) would take more than " +
                                      WithThousands(kMaxPixelBytes) + " bytes";
      return text.c_str();
    }
  }
  return "";
}

FaceOutcome StartFaceCommand(FaceEngine& engine, const std::string& fileName) {
  ImageLoadReport report;
  return StartFaceCommand(engine, fileName, report);
}

FaceOutcome StartFaceCommand(FaceEngine& engine, const std::string& fileName, ImageLoadReport& report) {
  DibImage image;
  const HRESULT loaded = image.Load(fileName.c_str(), report);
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
