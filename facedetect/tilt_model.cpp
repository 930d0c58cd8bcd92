#include "facedetect/tilt_model.h"

namespace orvane {

namespace {

// Half table of the upright face: 0...10 and 12...22 sum pairs of profile sectors, 24...34 and
// 36...46 pairs of weight reductions. Entries 11, 23, 35 and 47 are not used.
constexpr int16_t kHalfTable[48] = {
    3963, 3538, 4521, 5392, 6778, 7949, 7786, 4283, 1445, 2263, 5803, 0,
    3560, 1490, 1912, 4763, 7111, 6816, 5929, 4562, 3542, 2721, 3495, 0,
    389,  455,  483,  468,  488,  443,  429,  441,  244,  372,  394,  0,
    392,  300,  370,  497,  413,  446,  524,  526,  481,  433,  431,  0};

// NormalizeProfile's range.
constexpr double kNormalizedTop = 10000.0;
// Shifts are accepted below these distances: the coarse search (in the face search) and the
// fine estimate of a marked face.
constexpr int32_t kMaxCoarseDistance = 450000;
constexpr int32_t kMaxFineDistance = 400000;
// The coarse search reaches this many sectors (60 degrees) either way of upright.
constexpr int kCoarseReach = 4;
// How much of the mean difference is forgiven: a brighter or darker face keeps its shape.
constexpr double kMeanWeight = 0.00016946;
// Distances below this turn into positive likenesses for the interpolation.
constexpr int32_t kLikenessBase = 1000000;
constexpr double kSectorDegrees = 360.0 / TiltModel::kSectors;
constexpr double kFullTurn = 360.0;

}  // namespace

void TiltModel::Build() {
  const int16_t* h = kHalfTable;
  m_profile[0] = 4192;
  m_profile[12] = 7998;
  m_weights[0] = 328;
  m_weights[12] = 343;
  for (int i = 0; i <= 10; ++i) {
    m_profile[1 + i] = m_profile[23 - i] = (h[i] + h[22 - i]) / 2;
    m_weights[1 + i] = m_weights[23 - i] = 650 - (h[24 + i] + h[46 - i]) / 2;
  }
  NormalizeProfile(m_profile);
  for (int k = 0; k < kSpan - kSectors; ++k) {
    m_profile[kSectors + k] = m_profile[k];
    m_weights[kSectors + k] = m_weights[k];
  }
}

bool TiltModel::NormalizeProfile(int32_t v[kSectors]) {
  int32_t max = -1;
  int32_t min = v[0];
  for (int k = 0; k < kSectors; ++k) {
    if (v[k] > max)
      max = v[k];
    else if (v[k] < min)
      min = v[k];
  }
  // A flat profile (one uniform grey) has no shape to compare.
  if (max <= min) return false;
  const double f = kNormalizedTop / (static_cast<double>(max) - min);
  for (int k = 0; k < kSectors; ++k) v[k] = static_cast<int32_t>(f * (static_cast<double>(v[k]) - min));
  return true;
}

int32_t TiltModel::ShiftDistance(const int32_t h[kSectors], int s) const {
  int32_t q = 0;
  int32_t e = 0;
  for (int k = 0; k < kSectors; ++k) {
    const int32_t t = ((m_profile[s + k] - h[k]) * m_weights[s + k]) >> 8;
    // Each square is scaled before it is added: the plain sum can pass 32 bits.
    q += (t * t) >> 9;
    e += t;
  }
  return q - static_cast<int32_t>(static_cast<double>(e) * e * kMeanWeight);
}

int TiltModel::CoarseTilt(int32_t h[kSectors]) const {
  int best = -1;
  int32_t min = kMaxCoarseDistance;
  if (NormalizeProfile(h)) {
    for (int s = 0; s < kSectors; ++s) {
      if (s > kCoarseReach && s < kSectors - kCoarseReach) continue;
      const int32_t d = ShiftDistance(h, s);
      if (d < min) {
        min = d;
        best = s;
      }
    }
  }
  return best;
}

double TiltModel::EstimateTilt(int32_t h[kSectors]) const {
  if (!NormalizeProfile(h)) return -1.0;
  int32_t d[kSectors];
  int best = -1;
  int32_t min = kMaxFineDistance;
  for (int s = 0; s < kSectors; ++s) {
    d[s] = ShiftDistance(h, s);
    if (d[s] < min) {
      min = d[s];
      best = s;
    }
  }
  if (best < 0) return -1.0;
  // Between the best shift and the likelier of its neighbours, weighted by their likenesses.
  const int32_t m = kLikenessBase - min;
  const int32_t l = kLikenessBase - d[(best + kSectors - 1) % kSectors];
  const int32_t r = kLikenessBase - d[(best + 1) % kSectors];
  double angle;
  if (l <= 0 && r <= 0)
    angle = best * kSectorDegrees;
  else if (r > l)
    angle = ((best + 1) * r + best * m) * kSectorDegrees / (r + m);
  else
    angle = ((best - 1) * l + best * m) * kSectorDegrees / (l + m);
  if (angle < 0) angle += kFullTurn;
  return angle;
}

}  // namespace orvane
