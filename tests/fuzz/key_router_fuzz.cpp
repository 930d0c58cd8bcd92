// The key router on random key sequences with the built-in tables. After every key the screen is
// whole GBK text whose line breaks are CR LF pairs, the caret stands between units, and the
// status line is rendered GBK text.
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_input.h"
#include "tests/textentry/router_fixture.h"
#include "textentry/input_tables.h"

using namespace orvane;
using orvane::fuzz::Require;

namespace {

// The device's keys; most input bytes pick one of them.
constexpr std::string_view kKeys[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "#", "@", "^", "%", "=", "$F", "$V"};
constexpr size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);
// Bytes from here on are sent as they are: keys the device lacks must be ignored safely.
constexpr uint8_t kRawKeyFrom = 0xF0;

// True when `text` is whole GBK with every CR followed by LF and every LF preceded by CR, and
// `caret` (when not negative) falls on the start of a unit.
bool IsWholeGbk(const std::string& text, int caret) {
  bool caretOnUnit = caret < 0 || caret == static_cast<int>(text.size());
  for (size_t i = 0; i < text.size();) {
    if (static_cast<int>(i) == caret) caretOnUnit = true;
    const auto b = static_cast<uint8_t>(text[i]);
    if (b == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') return false;
      i += 2;
    } else if (b == '\n' || b == 0) {
      return false;
    } else if (b < 0x80) {
      i += 1;
    } else {
      if (b == 0x80 || b == 0xFF || i + 1 >= text.size()) return false;
      const auto t = static_cast<uint8_t>(text[i + 1]);
      if (t < 0x40 || t == 0x7F || t == 0xFF) return false;
      i += 2;
    }
  }
  return caretOnUnit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  test::Device d(BuiltinInputTables());
  // The first byte sets how the device around the router answers.
  d.device.paneAccepts = (data[0] & 1) != 0;
  d.device.detectionRunning = (data[0] & 2) != 0;
  for (size_t i = 1; i < size; ++i) {
    const char raw[2] = {static_cast<char>(data[i]), '\0'};
    const std::string_view key = data[i] >= kRawKeyFrom ? std::string_view(raw, 1) : kKeys[data[i] % kKeyCount];
    d.router.SendKey(key);

    const int end = d.screen.selectionEnd();
    Require(d.screen.selectionStart() >= 0 && d.screen.selectionStart() <= end &&
                end <= static_cast<int>(d.screen.text().size()),
            "the selection lies in the text");
    Require(IsWholeGbk(d.screen.text(), end), "the screen is whole GBK with whole CR LF pairs");
    const std::string status = d.router.StatusLineText();
    Require(!status.empty() && IsWholeGbk(status, -1), "the status line renders as GBK");
    Require(d.status.text() == status, "the status line shows the state");
  }
  return 0;
}
