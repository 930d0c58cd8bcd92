// Writes a recording as a RIFF WAVE file: what the training dialog keeps of
// each take, in the form enrolment and the wave reader take.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

// 16-bit mono PCM at `rate`, in one durable replacement of the file
// (platform/durable_file.h); false with a message naming the file and the
// system's reason when it cannot be written.
bool WriteMonoWave16(const std::string& path, uint32_t rate, const std::vector<int16_t>& samples,
                     std::string& error);

}  // namespace orvane
