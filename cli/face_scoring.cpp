/*
 * Counts how many found faces pair up with marked ones. ScoreFaces gathers the pairs FaceMatches
 * accepts, sorts them by centre distance and takes each whose two faces are both still free. Only
 * the counts leave it, not which face went with which.
 */
#include "cli/face_scoring.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace orvane::cli {
namespace {

double Size(const FaceBox& box) { return std::sqrt(box.width * box.height); }

double CentreDistance(const FaceBox& a, const FaceBox& b) {
  return std::hypot((a.x + a.width / 2) - (b.x + b.width / 2), (a.y + a.height / 2) - (b.y + b.height / 2));
}

}  // namespace

bool FaceMatches(const FaceBox& marked, const FaceBox& found) {
  const double cx = found.x + found.width / 2;
  const double cy = found.y + found.height / 2;
  // The left and top edges belong to the box, the right and bottom ones do not.
  const bool inside = cx >= marked.x && cx < marked.x + marked.width && cy >= marked.y && cy < marked.y + marked.height;
  const double a = Size(marked);
  const double b = Size(found);
  // A marked box of 40 by 40 has size 40 and accepts found sizes from 16 to 100; a box without
  // area matches nothing.
  return inside && a > 0 && b > 0 && std::max(a, b) <= kFaceSizeFactor * std::min(a, b);
}

FaceScore ScoreFaces(const std::vector<FaceBox>& marked, const std::vector<FaceBox>& found) {
  FaceScore score;
  score.marked = static_cast<int>(marked.size());
  score.found = static_cast<int>(found.size());
  // (distance, found, marked): ties go to the earlier found face, then the earlier marked one.
  std::vector<std::tuple<double, size_t, size_t>> pairs;
  for (size_t f = 0; f < found.size(); ++f)
    for (size_t m = 0; m < marked.size(); ++m)
      if (FaceMatches(marked[m], found[f])) pairs.emplace_back(CentreDistance(marked[m], found[f]), f, m);
  std::sort(pairs.begin(), pairs.end());
  std::vector<bool> foundTaken(found.size());
  std::vector<bool> markedTaken(marked.size());
  for (const auto& [distance, f, m] : pairs) {
    // If two found faces lie in one marked box, the nearer takes it and the other is left a false
    // positive, unless another marked face is free for it.
    if (foundTaken[f] || markedTaken[m]) continue;
    foundTaken[f] = true;
    markedTaken[m] = true;
    ++score.matched;
  }
  return score;
}

}  // namespace orvane::cli
