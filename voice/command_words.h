// The fifty command words the recogniser knows, in alphabetical order of their
// pinyin: the word in characters, then its pinyin in parentheses.
#pragma once

#include <string>

namespace orvane {

constexpr int kCommandWordCount = 50;

// GBK, as the device shows it; index 0 .. kCommandWordCount - 1 (anything else
// gives word 0).
const std::string& CommandWord(int index);

}  // namespace orvane
