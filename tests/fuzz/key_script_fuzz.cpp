// The key-script reader on any file. The input, repeated as its first byte says (so that files pass
// the reader's buffer and lines pass the longest a script holds), is read a key at a time, and must
// give what reading the whole text at once gives: the same keys and the same refusal. Every key is
// one the device has, and a refusal names a line of the file and quotes at most the line's start.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/regular_file.h"
#include "tests/fuzz/fuzz_input.h"
#include "textentry/device_keys.h"
#include "textentry/key_script.h"

using namespace orvane;
using orvane::fuzz::Require;

namespace {

constexpr int kMostRepeats = 64;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// "unknown key '" and "'... (N bytes)" around at most 80 characters, each at most four bytes.
constexpr size_t kLongestRefusal = 13 + kQuotedCharacters * 4 + 32;

struct Reading {
  std::vector<std::string> keys;
  KeyScriptError error;
};

// The text split at once, each line cut as the reader cuts it, parsed line by line; a file a line
// names is taken from `folder` and must open as the reader opens it.
Reading ReadWhole(std::string_view text, const std::filesystem::path& folder) {
  Reading out;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  uint64_t number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const ScriptLine parsed = ParseKeyScriptLine({line.substr(0, kLongestScriptLine), line.size(), ++number});
    if (parsed.kind == ScriptLineKind::kRefused) {
      out.error = {number, parsed.refusal, KeyScriptFault::kUnknownKey};
      return out;
    }
    if (parsed.kind != ScriptLineKind::kKey) continue;
    if (!parsed.file.empty()) {
      const std::filesystem::path named(parsed.file);
      std::string why;
      if (!OpenRegularFile((named.is_relative() ? folder / named : named).string(), why).valid()) {
        out.error = {number, why, KeyScriptFault::kFileCannotOpen};
        return out;
      }
    }
    out.keys.emplace_back(parsed.key);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int repeats = data[0] % kMostRepeats + 1;
  const std::string_view piece(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string text;
  for (int i = 0; i < repeats; ++i) text += piece;

  const fuzz::InputFile file(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  KeyScriptReader reader;
  Require(reader.Open(file.path()), "a regular file opens");
  Reading streamed;
  KeyStep step;
  while (reader.Next(step)) {
    Require(IsDeviceKey(step.key), "every key is one the device has");
    streamed.keys.push_back(step.key);
  }
  if (reader.failed()) streamed.error = reader.error();

  const Reading whole = ReadWhole(text, std::filesystem::path(file.path()).parent_path());
  Require(streamed.keys == whole.keys, "streamed, the same keys as read whole");
  Require(streamed.error.line == whole.error.line && streamed.error.message == whole.error.message &&
              streamed.error.fault == whole.error.fault,
          "streamed, the same refusal as read whole");
  if (reader.failed()) {
    Require(streamed.error.line >= 1, "a refusal names a line");
    Require(streamed.error.fault != KeyScriptFault::kUnknownKey || streamed.error.message.size() <= kLongestRefusal,
            "a refusal quotes at most the line's start");
  } else {
    Require(reader.Rewind(), "a script read through goes back to its start");
    std::vector<std::string> again;
    while (reader.Next(step)) again.push_back(step.key);
    Require(!reader.failed() && again == streamed.keys, "a second pass gives the same keys");
  }
  return 0;
}
