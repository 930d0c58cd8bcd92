// The marked faces `orvane evaluate faces` scores against: a JSON object from image file names
// (as they stand in the folder) to lists of boxes [x, y, w, h] in pixels, rows from the top:
//   {"group.jpg": [[10, 20, 40, 40], [80, 22, 38, 41]], "empty.jpg": []}
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cli/face_scoring.h"

namespace orvane::cli {

using FaceTruth = std::map<std::string, std::vector<FaceBox>>;

// `error` says what is wrong (with the line for a syntax error), without the file's name.
bool ParseFaceTruth(const std::string& json, FaceTruth& truth, std::string& error);

}  // namespace orvane::cli
