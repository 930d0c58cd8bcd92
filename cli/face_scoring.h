// Scoring found faces against marked ones: a found face counts for a marked one when its centre
// lies inside the marked box and their sizes (the square root of the area) are within a factor
// of 2.5 of each other. Each marked face takes at most one found face and the other way round;
// the eligible pairs are taken greedily, closest centres first.
#pragma once

#include <vector>

namespace orvane::cli {

// Columns from the left, rows from the top.
struct FaceBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

inline constexpr double kFaceSizeFactor = 2.5;

struct FaceScore {
  int marked = 0;   // faces in the truth
  int found = 0;    // faces the engine marked
  int matched = 0;  // pairs
  int falsePositives() const { return found - matched; }
  int missed() const { return marked - matched; }
};

bool FaceMatches(const FaceBox& marked, const FaceBox& found);

FaceScore ScoreFaces(const std::vector<FaceBox>& marked, const std::vector<FaceBox>& found);

}  // namespace orvane::cli
