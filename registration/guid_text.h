// Class and interface IDs as the registry spells them: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <string>
#include <string_view>

#include "registration/com.h"

namespace orvane::registration {

// Upper-case hex digits, with braces.
std::string GuidToString(const com::Guid& guid);

// Accepts the braced form and the bare form of IDL attributes, hex digits in either case.
// False (and *guid untouched) for anything else.
bool GuidFromString(std::string_view text, com::Guid* guid);

}  // namespace orvane::registration
