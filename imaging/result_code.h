// Result codes of the image and face operations, in the COM style the device uses:
// 0 success, 1 success with nothing to do, negative values are failures.
#pragma once

#include <cstdint>

namespace orvane {

using HResult = int32_t;

constexpr HResult kResultOk = 0;
constexpr HResult kResultFalse = 1;
constexpr HResult kResultFail = static_cast<HResult>(0x80004005u);
constexpr HResult kResultNotImpl = static_cast<HResult>(0x80004001u);
constexpr HResult kResultInvalidArg = static_cast<HResult>(0x80070057u);
constexpr HResult kResultOutOfMemory = static_cast<HResult>(0x8007000Eu);
// A bitmap of a depth the operation cannot read.
constexpr HResult kResultBadDepth = static_cast<HResult>(0x8004000Du);

}  // namespace orvane
