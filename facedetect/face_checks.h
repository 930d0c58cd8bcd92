// The checks the detection worker makes on each face found before it marks it.
#pragma once

#include <cstdint>

#include "facedetect/gray_image.h"
#include "facedetect/region_rect.h"
#include "facedetect/tilt_model.h"

namespace orvane {

// Faces whose skin mean is below this lie mostly off skin and are not marked.
constexpr uint32_t kMinFaceSkinMean = 10;

// Sum of the skin map over the face's w x h rectangle divided by w * h (integer division);
// pixels outside the map count as 0.
uint32_t SkinMean(const GrayImage& skin, const RegionRect& face);

// Whole degrees of tilt from the ring profile of the face resampled to 19 x 19, or -1. The face's
// rectangle is clipped to the image before resampling.
int FaceTilt(const GrayImage& gray, const RegionRect& face, const TiltModel& model);

}  // namespace orvane
