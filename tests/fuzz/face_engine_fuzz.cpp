// The face engine on small random true-colour images: a detection of any picture from 1 x 1 to
// 64 x 64 pixels, stored either way up, runs to its end.
#include <cstdint>
#include <cstring>

#include "facedetect/face_engine.h"
#include "imaging/dib_image.h"
#include "tests/fuzz/fuzz_input.h"

using namespace orvane;
using orvane::fuzz::Require;

namespace {

constexpr int kMaxSide = 64;
constexpr size_t kHeaderBytes = 3;  // width, height, storage order

// Built once: the models take far longer to make than a small detection.
FaceEngine& Engine() {
  static FaceEngine* engine = new FaceEngine;
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  const int width = data[0] % kMaxSide + 1;
  const int height = data[1] % kMaxSide + 1;
  const bool topDown = (data[2] & 1) != 0;
  DibImage image;
  Require(image.Create(width, topDown ? -height : height, 24), "a small 24-bit image can be made");
  // The pixels row by row from the rest of the input; rows past its end stay black.
  const uint8_t* pixels = data + kHeaderBytes;
  size_t left = size - kHeaderBytes;
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  for (int y = 0; y < image.Height() && left > 0; ++y) {
    const size_t n = left < rowBytes ? left : rowBytes;
    std::memcpy(image.Bits() + static_cast<int64_t>(y) * image.Pitch(), pixels, n);
    pixels += n;
    left -= n;
  }
  FaceEngine& engine = Engine();
  Require(engine.StartDetection(image), "an idle engine takes a 24-bit image");
  engine.WaitForWorker();
  std::lock_guard hold(engine);
  Require(engine.state() == kEngineFinished, "the detection finished");
  Require(engine.width() == static_cast<uint32_t>(width) && engine.height() == static_cast<uint32_t>(height),
          "the engine holds the image's size");
  return 0;
}
