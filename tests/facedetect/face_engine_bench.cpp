// Whole detections (skin map, regions, search of every candidate, checks and drawing) through the
// engine's worker, one per iteration. Photographs are read from ORVANE_FACE_PHOTOS (paths separated
// by ':'), so tests/facedetect/compare_haar.py can time the same files against another detector;
// without it a synthetic 1024 x 768 photograph is used. Engine construction is not timed.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "facedetect/face_engine.h"
#include "imaging/dib_image.h"

namespace orvane {
namespace {

// Skin-coloured, shaded ovals with dark eyes and mouth on a textured background.
void PaintSynthetic(DibImage& image, int width, int height) {
  image.Create(width, height, 24);
  uint32_t noise = 4242;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.Bits() + static_cast<int64_t>(y) * image.Pitch();
    for (int x = 0; x < width; ++x) {
      noise = noise * 1664525u + 1013904223u;
      int r = 70 + (x * 3 + y) % 60, g = 90 + (noise >> 28), b = 120 - y / 16;
      for (int f = 0; f < 4; ++f) {
        const double cx = 160 + f * 240, cy = 330, s = 60 + f * 12;
        const double dx = (x - cx) / s, dy = (y - cy) / (s * 1.25);
        if (dx * dx + dy * dy < 1.0) {
          const bool feature = (std::abs(std::abs(dx) - 0.4) < 0.15 && std::abs(dy + 0.25) < 0.08) ||
                               (std::abs(dx) < 0.35 && std::abs(dy - 0.45) < 0.06);
          const double shade = feature ? 0.45 : 1.0 - 0.2 * (dx * dx + dy * dy);
          r = static_cast<int>(220 * shade), g = static_cast<int>(170 * shade), b = static_cast<int>(145 * shade);
        }
      }
      row[3 * x] = static_cast<uint8_t>(b < 0 ? 0 : b);
      row[3 * x + 1] = static_cast<uint8_t>(g > 255 ? 255 : g);
      row[3 * x + 2] = static_cast<uint8_t>(r > 255 ? 255 : r);
    }
  }
}

void CopyImage(const DibImage& from, DibImage& to) {
  to.Create(from.Width(), from.Height(), 24);
  for (int y = 0; y < from.Height(); ++y)
    std::memcpy(to.Bits() + static_cast<int64_t>(y) * to.Pitch(), from.Bits() + static_cast<int64_t>(y) * from.Pitch(),
                static_cast<size_t>(from.Width()) * 3);
}

void WholeDetection(benchmark::State& state, std::shared_ptr<DibImage> photo) {
  FaceEngine engine;
  for (auto _ : state) {
    state.PauseTiming();
    DibImage copy;
    CopyImage(*photo, copy);
    state.ResumeTiming();
    engine.StartDetection(copy);
    engine.WaitForWorker();
  }
  state.counters["pixels"] = static_cast<double>(photo->Width()) * photo->Height();
}

// Registered before main: one benchmark per photograph.
const bool kRegistered = [] {
  static int argc = 3;
  static char name[] = "bench", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  // The labels need fonts, which need a GUI application.
  static QGuiApplication app(argc, argv);
  std::vector<std::string> files;
  if (const char* list = std::getenv("ORVANE_FACE_PHOTOS")) {
    std::string all = list;
    for (size_t start = 0; start <= all.size();) {
      const size_t end = std::min(all.find(':', start), all.size());
      if (end > start) files.push_back(all.substr(start, end - start));
      start = end + 1;
    }
  }
  if (files.empty()) {
    auto photo = std::make_shared<DibImage>();
    PaintSynthetic(*photo, 1024, 768);
    benchmark::RegisterBenchmark("WholeDetection/synthetic_1024x768", WholeDetection, photo)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  for (const std::string& file : files) {
    auto photo = std::make_shared<DibImage>();
    if (photo->Load(file.c_str()) < 0 || photo->BitsPerPixel() != 24) continue;
    benchmark::RegisterBenchmark(("WholeDetection/" + file).c_str(), WholeDetection, photo)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  return true;
}();

}  // namespace
}  // namespace orvane
