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

// A run of free skin ends after more than this many columns without skin ...
constexpr int32_t kMaxRunGap = 4;
// ... and starts a region when it spans more than this many columns.
constexpr int32_t kMinRunLength = 8;
// A span carries its region up a row while more than 1 in this many of its columns is skin.
constexpr int32_t kSpanSkinDivisor = 32;
// A region closes after more than this many rows without enough skin in its span.
constexpr int32_t kMaxBareRows = 6;
// A closing region lower or narrower than this is dropped.
constexpr int32_t kMinClosedSide = 15;
// Past a span's end, this many skin columns within the probe widen the span to them.
constexpr int32_t kProbeSkin = 3;
constexpr int32_t kMaxProbeLength = 5;
// Regions that end up no higher and no wider than this are dropped.
constexpr int32_t kMaxDroppedSide = 15;
// A region with more than 1 skin pixel in this many of its area is enlarged by an eighth of its
// other side on each side.
constexpr uint32_t kDenseSkinDivisor = 16;
constexpr int32_t kGrowthDivisor = 8;
// A region within this many pixels inside another on every side is a duplicate.
constexpr int32_t kNestedMargin = 15;

// Where the scan of a row stands at the current column.
enum class Mode {
  kOutside,  // in free columns, maybe along a run of skin
  kInSpan,   // in the span of region m_current
  kProbe,    // just past a span's end, looking for skin that widens it or a span that it meets
};

// What the scan does next.
enum class Next { kAdvance, kStay, kStop };  // to the next column, this column again, records full

class RegionTracker {
 public:
  RegionTracker(const GrayImage& map, RegionRect* records, uint32_t capacity)
      : m_map(map), m_records(records), m_capacity(capacity),
        m_width(static_cast<int32_t>(map.width())), m_height(static_cast<int32_t>(map.height())) {}

  // Number of records written; 0 when the working data cannot be had.
  uint32_t Run();

 private:
  bool Prepare();
  // False when every record is in use: the scan stops.
  bool ScanRow(int32_t y);
  Next FreeColumn(int32_t x, int32_t y, bool skin);
  Next OwnedColumn(int32_t x, int32_t y, uint8_t owner, bool skin);
  bool EndRow(int32_t y);

  // Along free columns: a run of skin starts, goes on or ends (making a region when long enough).
  bool FollowRun(int32_t x, int32_t y, bool skin);
  // Entering the span of owner: a run before it that is long enough becomes a region.
  bool EnterSpan(int32_t x, int32_t y, uint8_t owner);
  // The current region's span ended at x - 1.
  void LeaveSpan(int32_t y);
  void StartProbe();
  void Probe(int32_t x, bool skin);
  // The probe reached the span of owner: the current region merges into it.
  void Merge(uint8_t owner, int32_t y);
  void CloseSpan(uint32_t r, int32_t y);

  void Give(int32_t x0, int32_t x1, uint8_t label) {
    std::fill(m_owner.get() + x0, m_owner.get() + x1 + 1, label);
  }
  // False when every record is in use.
  bool MakeRegion(int32_t x0, int32_t x1, int32_t y);

  uint32_t FinalPasses();
  uint32_t KeepLargeRegions();
  void GrowDenseRegions(uint32_t n);
  uint32_t DropNestedRegions(uint32_t n);

  const GrayImage& m_map;
  RegionRect* m_records;
  uint32_t m_capacity;
  int32_t m_width;
  int32_t m_height;
  std::unique_ptr<uint8_t[]> m_owner;
  std::unique_ptr<int32_t[]> m_skin;
  uint32_t m_next = 0;

  Mode m_mode = Mode::kOutside;
  int32_t m_runStart = -1;
  int32_t m_gap = 0;
  uint32_t m_current = 0;
  int32_t m_spanSkin = -1;
  int32_t m_probeLength = 0;
  int32_t m_probeSkin = 0;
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

bool RegionTracker::Prepare() {
  if (m_width <= 0 || m_height <= 0 || m_capacity == 0) return false;
  m_owner.reset(new (std::nothrow) uint8_t[m_width]);
  m_skin.reset(new (std::nothrow) int32_t[m_capacity]);
  if (!m_owner || !m_skin) return false;
  std::fill(m_owner.get(), m_owner.get() + m_width, kFree);
  return true;
}

uint32_t RegionTracker::Run() {
  if (!Prepare()) return 0;
  for (int32_t y = 0; y < m_height; ++y)
    if (!ScanRow(y)) return m_capacity;
  return FinalPasses();
}

bool RegionTracker::ScanRow(int32_t y) {
  const uint8_t* row = m_map.Row(static_cast<uint32_t>(y));
  m_mode = Mode::kOutside;
  m_runStart = -1;
  for (int32_t x = 0; x < m_width;) {
    const uint8_t owner = m_owner[x];
    const bool skin = row[x] != 0;
    const Next next = owner == kFree ? FreeColumn(x, y, skin) : OwnedColumn(x, y, owner, skin);
    if (next == Next::kStop) return false;
    if (next == Next::kAdvance) ++x;
  }
  return EndRow(y);
}

Next RegionTracker::FreeColumn(int32_t x, int32_t y, bool skin) {
  switch (m_mode) {
    case Mode::kOutside:
      return FollowRun(x, y, skin) ? Next::kAdvance : Next::kStop;
    case Mode::kInSpan:
      LeaveSpan(y);
      return Next::kStay;
    case Mode::kProbe:
      Probe(x, skin);
      return Next::kAdvance;
  }
  return Next::kAdvance;
}

Next RegionTracker::OwnedColumn(int32_t x, int32_t y, uint8_t owner, bool skin) {
  switch (m_mode) {
    case Mode::kOutside:
      return EnterSpan(x, y, owner) ? Next::kStay : Next::kStop;
    case Mode::kInSpan:
      if (owner != m_current) {
        // Two spans touch: the probe merges them at this column.
        StartProbe();
        return Next::kStay;
      }
      if (skin) ++m_spanSkin;
      return Next::kAdvance;
    case Mode::kProbe:
      Merge(owner, y);
      return Next::kAdvance;
  }
  return Next::kAdvance;
}

bool RegionTracker::EndRow(int32_t y) {
  switch (m_mode) {
    case Mode::kOutside: {
      // A run still open at the row's end ends one column before its last skin column.
      const int32_t last = m_width - 1;
      return m_runStart < 0 || last - m_runStart <= kMinRunLength || MakeRegion(m_runStart, last - m_gap - 1, y);
    }
    case Mode::kInSpan:
      CloseSpan(m_current, y);
      return true;
    case Mode::kProbe:
      return true;
  }
  return true;
}

bool RegionTracker::FollowRun(int32_t x, int32_t y, bool skin) {
  if (m_runStart < 0) {
    if (skin) {
      m_runStart = x;
      m_gap = 0;
    }
  } else if (skin) {
    m_gap = 0;
  } else if (++m_gap > kMaxRunGap) {
    if (x - m_runStart > kMinRunLength && !MakeRegion(m_runStart, x - m_gap + 1, y)) return false;
    m_runStart = -1;
  }
  return true;
}

bool RegionTracker::EnterSpan(int32_t x, int32_t y, uint8_t owner) {
  if (m_runStart >= 0 && x - m_runStart > kMinRunLength && !MakeRegion(m_runStart, x - m_gap - 1, y)) return false;
  m_runStart = -1;  // a run too short for a region is abandoned
  m_current = owner;
  m_spanSkin = 0;
  m_mode = Mode::kInSpan;
  return true;
}

void RegionTracker::LeaveSpan(int32_t y) {
  CloseSpan(m_current, y);
  m_runStart = -1;
  if (m_records[m_current].x1 == 0) {
    m_mode = Mode::kOutside;
  } else {
    StartProbe();
  }
}

void RegionTracker::StartProbe() {
  m_probeLength = 0;
  m_probeSkin = 0;
  m_mode = Mode::kProbe;
}

void RegionTracker::Probe(int32_t x, bool skin) {
  ++m_probeLength;
  if (skin) ++m_probeSkin;
  if (m_probeSkin == kProbeSkin) {
    ++m_skin[m_current];
    m_records[m_current].x1 = x;
    Give(m_records[m_current].x0, x, static_cast<uint8_t>(m_current));
    m_mode = Mode::kOutside;
    m_runStart = -1;
  } else if (m_probeLength > kMaxProbeLength) {
    m_mode = Mode::kOutside;
    m_runStart = -1;
  }
}

void RegionTracker::Merge(uint8_t owner, int32_t y) {
  RegionRect& into = m_records[owner];
  RegionRect& from = m_records[m_current];
  m_skin[owner] += m_skin[m_current];
  Give(from.x0, from.x1, kFree);
  into.y0 = std::min(into.y0, from.y0);
  into.x0 = from.x0;
  into.y1 = y;
  Give(into.x0, into.x1, owner);
  from.x1 = 0;
  m_current = owner;
  m_mode = Mode::kInSpan;
}

void RegionTracker::CloseSpan(uint32_t r, int32_t y) {
  RegionRect& rect = m_records[r];
  if (m_spanSkin * kSpanSkinDivisor > rect.x1 - rect.x0) {
    rect.y1 = y;
    m_skin[r] += m_spanSkin;
  } else if (y - rect.y1 > kMaxBareRows) {
    Give(rect.x0, rect.x1, kFree);
    if (rect.y1 - rect.y0 < kMinClosedSide || rect.x1 - rect.x0 < kMinClosedSide) rect.x1 = 0;
  }
}

uint32_t RegionTracker::FinalPasses() {
  const uint32_t n = KeepLargeRegions();
  GrowDenseRegions(n);
  return DropNestedRegions(n);
}

uint32_t RegionTracker::KeepLargeRegions() {
  uint32_t n = 0;
  for (uint32_t r = 0; r < m_next; ++r) {
    const RegionRect& rect = m_records[r];
    if (rect.x1 != 0 && rect.y1 - rect.y0 > kMaxDroppedSide && rect.x1 - rect.x0 > kMaxDroppedSide) {
      m_skin[n] = m_skin[r];
      m_records[n++] = rect;
    }
  }
  return n;
}

void RegionTracker::GrowDenseRegions(uint32_t n) {
  for (uint32_t r = 0; r < n; ++r) {
    RegionRect& rect = m_records[r];
    const int32_t w = rect.x1 - rect.x0;
    const int32_t h = rect.y1 - rect.y0;
    if (kDenseSkinDivisor * static_cast<uint32_t>(m_skin[r]) > static_cast<uint32_t>(w * h)) {
      const int32_t a = w / kGrowthDivisor;
      const int32_t b = h / kGrowthDivisor;
      rect.y0 = std::max(rect.y0 - a, 0);
      rect.y1 = std::min(rect.y1 + a, m_height - 1);
      rect.x0 = std::max(rect.x0 - b, 0);
      rect.x1 = std::min(rect.x1 + b, m_width - 1);
    }
  }
}

uint32_t RegionTracker::DropNestedRegions(uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      if (j == i) continue;
      const RegionRect& a = m_records[i];
      const RegionRect& b = m_records[j];
      if (b.y0 - a.y0 < kNestedMargin && a.y1 - b.y1 < kNestedMargin && b.x0 - a.x0 < kNestedMargin &&
          a.x1 - b.x1 < kNestedMargin) {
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
