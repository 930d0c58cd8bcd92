// The fifty command words the recogniser knows, in alphabetical order of their
// pinyin: the word in characters, then its pinyin in parentheses.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

constexpr int kCommandWordCount = 50;

// GBK, as the device shows it; index 0 .. kCommandWordCount - 1 (anything else
// gives word 0).
const std::string& CommandWord(int index);

// The word's pinyin as the device shows it in parentheses (ASCII, lower case),
// same indices as CommandWord.
std::string_view CommandWordPinyin(int index);

// The index of the word with that pinyin, or -1.
int CommandWordOfPinyin(std::string_view pinyin);

}  // namespace orvane
