// TiltModel: the ring profile of an upright face with a weight per sector. A window's profile is
// compared with the model turned by each of the 24 sector steps of 15 degrees.
#pragma once

#include <cstdint>

namespace orvane {

class TiltModel {
 public:
  static constexpr int kSectors = 24;
  static constexpr int kSpan = 47;  // entries 24...46 repeat 0...22 so shifts never wrap

  // Computes the model from its built-in half table.
  void Build();

  // Rescales to 0...10000 in place. False (values untouched) when all 24 values are equal.
  static bool NormalizeProfile(int32_t profile[kSectors]);
  // Weighted distance of a normalised profile from the model turned by shift sectors (0...23).
  int32_t ShiftDistance(const int32_t profile[kSectors], int shift) const;
  // Best shift within +-60 degrees (0...4, 20...23) below 450000, or -1; normalises the profile.
  int CoarseTilt(int32_t profile[kSectors]) const;
  // Tilt in degrees [0, 360) interpolated between sector steps, or -1 when no shift is below
  // 400000 (or the profile is flat); normalises the profile.
  double EstimateTilt(int32_t profile[kSectors]) const;

  const int32_t* profile() const { return m_profile; }
  const int32_t* weights() const { return m_weights; }

 private:
  int32_t m_profile[kSpan] = {};
  int32_t m_weights[kSpan] = {};
};

}  // namespace orvane
