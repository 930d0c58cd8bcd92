// orvane keys [--trace] [--script FILE] [--screenshot OUT.png] KEY...: each key goes to SendKey as
// given; prints {"key","screen","status","closed"} after every key with --trace, else once.
// --script reads the keys from a key script instead of the command line (the same JSON follows);
// --screenshot also paints the device after the keys into a PNG. A key the device does not have
// is refused before any key is sent.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/json.h"
#include "cli/screenshot_module.h"
#include "cli/text_file.h"
#include "codepage/gbk.h"
#include "platform/module_loader.h"
#include "textentry/device_keys.h"
#include "textentry/edit_buffer.h"
#include "textentry/key_router.h"
#include "textentry/key_script.h"

namespace orvane::cli {
namespace {

constexpr char kScreenshotModule[] = "liborvane_screenshot.so";

constexpr const char* kUsage = "usage: orvane keys [--trace] [--script FILE] [--screenshot OUT.png] KEY...\n";

// Without a window there are no panes to show: their commands decline.
class HeadlessDevice : public DeviceServices {
 public:
  bool IsDetectionRunning() override { return false; }
  bool OpenPane(Pane, const std::optional<std::string>&) override { return false; }
  void ShowScreen() override {}
  void RequestClose() override { m_closed = true; }

  bool closed() const { return m_closed; }

 private:
  bool m_closed = false;
};

void Print(const std::string& key, const EditBuffer& screen, const EditBuffer& status, const HeadlessDevice& device) {
  std::string line = "{\"key\": " + JsonString(key) + ", \"screen\": " + JsonString(gbk::ToUtf8(screen.text())) +
                     ", \"status\": " + JsonString(gbk::ToUtf8(status.text())) +
                     ", \"closed\": " + (device.closed() ? "true" : "false") + "}\n";
  std::fputs(line.c_str(), stdout);
}

struct KeysOptions {
  bool trace = false;
  const char* script = nullptr;
  const char* screenshot = nullptr;
  std::vector<std::string> keys;
};

// Options come before the first key; no key starts with "--".
bool ParseOptions(int argc, char** argv, KeysOptions& options) {
  int i = 0;
  for (; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--trace") == 0) {
      options.trace = true;
    } else if (std::strcmp(argv[i], "--script") == 0 && hasValue) {
      options.script = argv[++i];
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && hasValue) {
      options.screenshot = argv[++i];
    } else if (std::strcmp(argv[i], "--script") == 0 || std::strcmp(argv[i], "--screenshot") == 0) {
      std::fputs(kUsage, stderr);
      return false;
    } else {
      break;
    }
  }
  for (; i < argc; ++i) {
    if (!IsDeviceKey(argv[i])) {
      std::fprintf(stderr, "orvane keys: unknown key '%s' (orvane --help lists the keys)\n", argv[i]);
      return false;
    }
    options.keys.emplace_back(argv[i]);
  }
  if (options.script != nullptr && !options.keys.empty()) {
    std::fputs("orvane keys: give the keys either in the script or on the command line, not both\n", stderr);
    return false;
  }
  return true;
}

// 0, or the exit code: 1 for a script that cannot be read, kUsageError for a key the device lacks.
int ReadScript(const char* path, std::vector<std::string>& keys) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    std::fprintf(stderr, "orvane keys: cannot read the script %s\n", path);
    return 1;
  }
  KeyScript script;
  KeyScriptError keyError;
  if (!ParseKeyScript(text, script, keyError)) {
    std::fprintf(stderr, "orvane keys: %s:%d: %s (orvane --help lists the keys)\n", path, keyError.line,
                 keyError.message.c_str());
    return kUsageError;
  }
  keys = std::move(script.keys);
  return 0;
}

bool SaveScreenshot(const char* path, const std::vector<std::string>& keys) {
  const SiblingModule module = LoadSiblingModule(kScreenshotModule, "OrvaneSaveDeviceScreenshot");
  if (module.entry == nullptr) {
    std::fprintf(stderr, "orvane keys: cannot load %s (%s)\n", kScreenshotModule, module.error.c_str());
    return false;
  }
  std::vector<const char*> pressed;
  for (const std::string& key : keys) pressed.push_back(key.c_str());
  const auto save = reinterpret_cast<decltype(&OrvaneSaveDeviceScreenshot)>(module.entry);
  if (save(path, pressed.data(), static_cast<int>(pressed.size())) != 0) {
    std::fprintf(stderr, "orvane keys: could not write the screenshot %s\n", path);
    return false;
  }
  return true;
}

}  // namespace

int RunKeys(int argc, char** argv) {
  KeysOptions options;
  if (!ParseOptions(argc, argv, options)) return kUsageError;
  if (options.script != nullptr) {
    if (const int failed = ReadScript(options.script, options.keys)) return failed;
  }

  EditBuffer screen;
  EditBuffer status;
  HeadlessDevice device;
  KeyRouter router(screen, status, device);
  router.UpdateStatusLine();
  std::string last;
  for (const std::string& key : options.keys) {
    router.SendKey(key);
    last = key;
    if (options.trace) Print(last, screen, status, device);
  }
  if (!options.trace) Print(last, screen, status, device);
  if (options.screenshot != nullptr && !SaveScreenshot(options.screenshot, options.keys)) return 1;
  return 0;
}

}  // namespace orvane::cli
