// Cost per pixel of the first two detection stages on a 1024 x 768 photograph-like image:
// the skin map (one table read per pixel) and the region tracker (one pass over the map).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "facedetect/gray_image.h"
#include "facedetect/region_rect.h"
#include "facedetect/skin_table.h"
#include "imaging/dib_image.h"

namespace orvane {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A deterministic stand-in for a group photograph: a shaded wall, clothing blocks, sensor noise
// and five shaded skin-coloured faces with necks.
void PaintPhotograph(DibImage& image) {
  // A fixed seed makes every run paint the same pixels, so timings can be compared. The multiply
  // and add wrap modulo 2^32, and the top five bits, 0 to 31, become noise of -16 to 15.
  uint32_t noise = 12345;
  auto next = [&noise] {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<int>(noise >> 27) - 16;
  };
  // Each face is centre x, centre y and half-width; the half-height is 1.3 times the half-width,
  // so the first spans x 80 to 220 and y 209 to 391.
  const int faces[5][3] = {{150, 300, 70}, {360, 260, 85}, {560, 330, 60}, {760, 280, 90}, {930, 350, 50}};
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = image.Bits() + static_cast<int64_t>(y) * image.Pitch();
    for (int x = 0; x < kWidth; ++x) {
      int red = 90 + x / 16, green = 110 + y / 12, blue = 140 - y / 10;
      if (y > 480) {  // clothing
        red = 40 + (x / 128 % 3) * 50;
        green = 50 + (x / 128 % 2) * 40;
        blue = 70 + (x / 64 % 4) * 30;
      }
      for (const auto& f : faces) {
        const double dx = static_cast<double>(x - f[0]) / f[2];
        const double dy = static_cast<double>(y - f[1]) / (f[2] * 1.3);
        const bool neck = std::abs(x - f[0]) < f[2] / 2 && y > f[1] && y < f[1] + f[2] * 2;
        if (dx * dx + dy * dy < 1.0 || neck) {
          const double shade = 1.0 - 0.25 * (dx + dy);
          red = static_cast<int>(215 * shade);
          green = static_cast<int>(165 * shade);
          blue = static_cast<int>(140 * shade);
        }
      }
      // The lit upper left edge of a face reaches a shade of about 1.35, so red can be 215 * 1.35
      // = 291, which a bare cast would wrap to 35.
      auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
      row[3 * x] = clamp(blue + next());
      row[3 * x + 1] = clamp(green + next());
      row[3 * x + 2] = clamp(red + next());
    }
  }
}

class Stages : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    // SetUp runs before each run of a benchmark, so a fixture that already has its photo keeps it.
    // The skin map comes last because it reads both the photo and the table.
    if (photo.Bitmap() != nullptr) return;
    photo.Create(kWidth, kHeight, 24);
    PaintPhotograph(photo);
    table.Build(64, kBuiltinSkinCells);
    skin.FromDibByTable(photo, table);
  }
  DibImage photo;
  SkinTable table;
  GrayImage skin;
};

void PerPixel(benchmark::State& state) {
  // The two flags turn the pixel count into time per pixel: an iteration of 1 ms over 786432
  // pixels shows as about 1.27 ns.
  state.counters["per_pixel"] = benchmark::Counter(
      static_cast<double>(kWidth) * kHeight, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_F(Stages, SkinMap)(benchmark::State& state) {
  GrayImage map;
  for (auto _ : state) {
    map.FromDibByTable(photo, table);
    benchmark::DoNotOptimize(map.data());
  }
  PerPixel(state);
}

BENCHMARK_F(Stages, RegionTracker)(benchmark::State& state) {
  RegionRect records[200];
  uint32_t n = 0;
  for (auto _ : state) {
    // The map was made in SetUp, so only the tracker is timed.
    n = skin.FindSkinRegions(records, 200);
    benchmark::DoNotOptimize(records);
  }
  state.counters["regions"] = n;
  PerPixel(state);
}

BENCHMARK_F(Stages, SkinMapAndTracker)(benchmark::State& state) {
  GrayImage map;
  RegionRect records[200];
  for (auto _ : state) {
    map.FromDibByTable(photo, table);
    benchmark::DoNotOptimize(map.FindSkinRegions(records, 200));
  }
  PerPixel(state);
}

}  // namespace
}  // namespace orvane
