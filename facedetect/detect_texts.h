// The texts a detection shows: progress and result in the status line, the tilt label beside
// each face. All GBK, as the device shows them.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

std::string PreprocessingText();
// Progress through n candidate regions; percent is already an integer.
std::string ProgressText(uint32_t regions, int percent);
std::string FinishedText(int marked);
// Label of a face tilted by angle whole degrees (-1 when it could not be estimated).
std::string TiltLabel(int angle);

}  // namespace orvane
