// The exhaustive search of one candidate window (FaceEngine::FindFace) over all its scales and
// positions, on a face-sized window of shaded, textured skin with a face planted in it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "facedetect/face_engine.h"
#include "facedetect/gray_image.h"

namespace orvane {
namespace {

void PaintWindow(GrayImage& window, const FacePatch& face) {
  uint32_t noise = 777;
  for (uint32_t r = 0; r < window.height(); ++r)
    for (uint32_t c = 0; c < window.width(); ++c) {
      noise = noise * 1664525u + 1013904223u;
      const double shade = std::sin(c * 0.11) + std::cos(r * 0.07) + 0.5 * std::sin((c + r) * 0.4);
      const int v = static_cast<int>(120 + 45 * shade) + static_cast<int>(noise >> 27) - 16;
      window.Row(r)[c] = static_cast<uint8_t>(std::clamp(v, 0, 255));
    }
  // The face at about a third of the window's size, enlarged by repeating pixels.
  const uint32_t scale = std::max(1u, std::min(window.width(), window.height()) / 3 / FacePatch::kSide);
  for (uint32_t r = 0; r < FacePatch::kSide * scale; ++r)
    for (uint32_t c = 0; c < FacePatch::kSide * scale; ++c)
      window.Row(window.height() / 3 + r)[window.width() / 3 + c] = face.Row(r / scale)[c / scale];
}

void FindFaceInWindow(benchmark::State& state) {
  static const FaceEngine engine;
  GrayImage window;
  window.Create(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)));
  PaintWindow(window, engine.templates()[0]);
  for (auto _ : state) {
    RegionRect rect{};
    double score = 0.0;
    benchmark::DoNotOptimize(
        FaceEngine::FindFace(window, &rect, engine.templates(), engine.masks(), engine.tiltModel(), &score));
  }
}
BENCHMARK(FindFaceInWindow)->Args({120, 150})->Args({300, 240})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
