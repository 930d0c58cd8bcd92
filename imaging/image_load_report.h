// What loading an image file found besides its result, for a caller that tells the user more than
// the device's own words do.
#pragma once

namespace orvane {

struct ImageLoadReport {
  // The file ended before its picture did. It was loaded all the same, as the decoders do, with
  // what is missing filled in (grey for a JPEG); the picture is whole in size but not in content.
  bool cutShort = false;
};

}  // namespace orvane
