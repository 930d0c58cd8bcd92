// The fifty command words the recogniser knows, in alphabetical order of their
// pinyin: the word in characters, then its pinyin in parentheses.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

constexpr int kCommandWordCount = 50;

// GBK, as the device shows it; index 0 .. 49 (anything else gives word 0).
const std::string& CommandWord(int index);
// The same text in UTF-8.
std::string_view CommandWordUtf8(int index);

}  // namespace orvane
