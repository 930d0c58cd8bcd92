// Just enough JSON writing for the command-line tool's one-line results.
#pragma once

#include <string>
#include <string_view>

namespace orvane::cli {

// `text` as a quoted JSON string (UTF-8 in, UTF-8 out).
std::string JsonString(std::string_view text);

// `value` in the shortest form that reads back the same; null when it is not finite.
std::string JsonNumber(double value);

// A ratio of counts, or null when there is nothing to divide by.
std::string JsonRatio(long numerator, long denominator);

// Milliseconds to the microsecond.
std::string JsonMilliseconds(double ms);

// `object` (a JSON object without a line end) with "name":value added as its last member; `value`
// is JSON already.
std::string WithJsonMember(std::string object, std::string_view name, std::string_view value);

}  // namespace orvane::cli
