// GrayImage::FindSkinRegions: one pass over the skin map from the bottom row up, with a one-row
// table of which region owns each column. Runs of free skin start regions, a region's column
// span is carried upwards while enough skin lies in it, touching spans merge, and regions that
// stop growing are closed (and dropped when small).
#include <algorithm>
#include <memory>
#include <new>

#include "facedetect/gray_image.h"
#include "facedetect/region_rect.h"

namespace orvane {

namespace {

constexpr uint8_t kFree = 255;
// Labels are record indices held in one byte; 255 is the free mark.
constexpr uint32_t kMaxCapacity = 254;

enum class Mode { kOutside, kInSpan, kProbe };

class RegionTracker {
 public:
  RegionTracker(const GrayImage& map, RegionRect* records, uint32_t capacity)
      : m_map(map), m_records(records), m_capacity(capacity) {}

  // Number of records written; 0 when the working data cannot be had.
  uint32_t Run();

 private:
  void Give(int32_t x0, int32_t x1, uint8_t label) {
    std::fill(m_owner.get() + x0, m_owner.get() + x1 + 1, label);
  }
  // False when every record is in use: the scan stops.
  bool MakeRegion(int32_t x0, int32_t x1, int32_t y);
  uint32_t FinalPasses();

  const GrayImage& m_map;
  RegionRect* m_records;
  uint32_t m_capacity;
  std::unique_ptr<uint8_t[]> m_owner;
  std::unique_ptr<int32_t[]> m_skin;
  uint32_t m_next = 0;
};

bool RegionTracker::MakeRegion(int32_t x0, int32_t x1, int32_t y) {
  uint32_t r = m_next;
  if (m_next < m_capacity) {
    ++m_next;
  } else {
    for (r = 0; r < m_capacity && m_records[r].x1 != 0; ++r) {}
    if (r == m_capacity) return false;
  }
  m_records[r] = RegionRect{x0, y, x1, y};
  m_skin[r] = 0;
  Give(x0, x1, static_cast<uint8_t>(r));
  return true;
}

uint32_t RegionTracker::Run() {
  const int32_t width = static_cast<int32_t>(m_map.Width());
  const int32_t height = static_cast<int32_t>(m_map.Height());
  if (width <= 0 || height <= 0 || m_capacity == 0) return 0;
  m_owner.reset(new (std::nothrow) uint8_t[width]);
  m_skin.reset(new (std::nothrow) int32_t[m_capacity]);
  if (!m_owner || !m_skin) return 0;
  std::fill(m_owner.get(), m_owner.get() + width, kFree);

  int32_t gap = 0;
  uint32_t current = 0;
  int32_t spanSkin = -1;
  int32_t probeLength = 0;
  int32_t probeSkin = 0;

  // Closing the span of region r on row y.
  auto closeSpan = [&](uint32_t r, int32_t y) {
    RegionRect& rect = m_records[r];
    if (spanSkin * 32 > rect.x1 - rect.x0) {
      rect.y1 = y;
      m_skin[r] += spanSkin;
    } else if (y - rect.y1 > 6) {
      Give(rect.x0, rect.x1, kFree);
      if (rect.y1 - rect.y0 < 15 || rect.x1 - rect.x0 < 15) rect.x1 = 0;
    }
  };

  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = m_map.Row(static_cast<uint32_t>(y));
    Mode mode = Mode::kOutside;
    int32_t runStart = -1;
    int32_t x = 0;
    while (x < width) {
      const uint8_t owner = m_owner[x];
      const bool skin = row[x] != 0;
      if (owner == kFree) {
        switch (mode) {
          case Mode::kOutside:
            if (runStart < 0) {
              if (skin) {
                runStart = x;
                gap = 0;
              }
            } else if (skin) {
              gap = 0;
            } else if (++gap > 4) {
              if (x - runStart > 8 && !MakeRegion(runStart, x - gap + 1, y)) return m_capacity;
              runStart = -1;
            }
            ++x;
            break;
          case Mode::kInSpan:
            // The current region's span ended at x - 1; column x is handled again.
            closeSpan(current, y);
            runStart = -1;
            if (m_records[current].x1 == 0) {
              mode = Mode::kOutside;
            } else {
              mode = Mode::kProbe;
              probeLength = 0;
              probeSkin = 0;
            }
            break;
          case Mode::kProbe:
            ++probeLength;
            if (skin) ++probeSkin;
            if (probeSkin == 3) {
              ++m_skin[current];
              m_records[current].x1 = x;
              Give(m_records[current].x0, x, static_cast<uint8_t>(current));
              mode = Mode::kOutside;
              runStart = -1;
            } else if (probeLength > 5) {
              mode = Mode::kOutside;
              runStart = -1;
            }
            ++x;
            break;
        }
      } else {
        switch (mode) {
          case Mode::kOutside:
            if (runStart >= 0 && x - runStart > 8 && !MakeRegion(runStart, x - gap - 1, y)) return m_capacity;
            runStart = -1;  // a run too short for a region is abandoned
            current = owner;
            spanSkin = 0;
            mode = Mode::kInSpan;
            break;
          case Mode::kInSpan:
            if (owner != current) {
              // Two spans touch: the probe merges them at this column.
              probeLength = 0;
              probeSkin = 0;
              mode = Mode::kProbe;
            } else {
              if (skin) ++spanSkin;
              ++x;
            }
            break;
          case Mode::kProbe: {
            RegionRect& into = m_records[owner];
            RegionRect& from = m_records[current];
            m_skin[owner] += m_skin[current];
            Give(from.x0, from.x1, kFree);
            into.y0 = std::min(into.y0, from.y0);
            into.x0 = from.x0;
            into.y1 = y;
            Give(into.x0, into.x1, owner);
            from.x1 = 0;
            current = owner;
            mode = Mode::kInSpan;
            ++x;
            break;
          }
        }
      }
    }
    switch (mode) {
      case Mode::kOutside:
        if (runStart >= 0 && (width - 1) - runStart > 8 &&
            !MakeRegion(runStart, (width - 1) - gap - 1, y))
          return m_capacity;
        break;
      case Mode::kInSpan:
        closeSpan(current, y);
        break;
      case Mode::kProbe:
        break;
    }
  }
  return FinalPasses();
}

uint32_t RegionTracker::FinalPasses() {
  const int32_t width = static_cast<int32_t>(m_map.Width());
  const int32_t height = static_cast<int32_t>(m_map.Height());
  uint32_t n = 0;
  for (uint32_t r = 0; r < m_next; ++r) {
    const RegionRect& rect = m_records[r];
    if (rect.x1 != 0 && rect.y1 - rect.y0 > 15 && rect.x1 - rect.x0 > 15) {
      m_skin[n] = m_skin[r];
      m_records[n++] = rect;
    }
  }
  for (uint32_t r = 0; r < n; ++r) {
    RegionRect& rect = m_records[r];
    const int32_t w = rect.x1 - rect.x0;
    const int32_t h = rect.y1 - rect.y0;
    if (16u * static_cast<uint32_t>(m_skin[r]) > static_cast<uint32_t>(w * h)) {
      const int32_t a = w / 8;
      const int32_t b = h / 8;
      rect.y0 = std::max(rect.y0 - a, 0);
      rect.y1 = std::min(rect.y1 + a, height - 1);
      rect.x0 = std::max(rect.x0 - b, 0);
      rect.x1 = std::min(rect.x1 + b, width - 1);
    }
  }
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      if (j == i) continue;
      const RegionRect& a = m_records[i];
      const RegionRect& b = m_records[j];
      if (b.y0 - a.y0 < 15 && a.y1 - b.y1 < 15 && b.x0 - a.x0 < 15 && a.x1 - b.x1 < 15) {
        --n;
        m_records[i] = m_records[n];
      }
    }
  }
  return n;
}

}  // namespace

uint32_t GrayImage::FindSkinRegions(RegionRect* records, uint32_t capacity) const {
  if (records == nullptr || m_data == nullptr) return 0;
  RegionTracker tracker(*this, records, std::min(capacity, kMaxCapacity));
  return tracker.Run();
}

}  // namespace orvane
