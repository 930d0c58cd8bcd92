// The command templates, compiled in byte for byte from data/templates.bin by the build.
#include <iterator>

#include "voice/command_templates.h"

namespace orvane {

extern const unsigned char kCommandTemplateBytes[];
const unsigned char kCommandTemplateBytes[] = {
#include "voice/templates.inc"
};
static_assert(std::size(kCommandTemplateBytes) == kCommandTemplateCount * kTemplateRecordSize,
              "data/templates.bin must hold every command template record");

}  // namespace orvane
