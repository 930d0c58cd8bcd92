// Just enough JSON writing for the command-line tool's one-line results.
#pragma once

#include <string>
#include <string_view>

namespace orvane::cli {

// `text` as a quoted JSON string (UTF-8 in, UTF-8 out).
std::string JsonString(std::string_view text);

}  // namespace orvane::cli
