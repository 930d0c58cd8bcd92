// orvane keys [--trace] [--script FILE] [--screenshot OUT.png] KEY...: each key goes to SendKey as
// given; prints {"key","screen","status","closed"} after every key with --trace, else once.
// --script reads the keys from a key script instead of the command line (the same JSON follows),
// a key at a time, so that a script of any length runs in the same memory; --screenshot also paints
// the device after the keys into a PNG. A key the device does not have is refused before any key
// is sent: a script is read through once to check it, then again for the keys.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/device_data.h"
#include "cli/json.h"
#include "cli/screenshot_module.h"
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
  bool OpenPane(Pane) override { return false; }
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

// Where the keys come from: the command line, or a script read a key at a time.
class KeySource {
 public:
  explicit KeySource(const std::vector<std::string>& keys) : m_keys(&keys) {}
  explicit KeySource(KeyScriptReader& script) : m_script(&script) {}

  bool Next(std::string& key) {
    if (m_script == nullptr) {
      if (m_next == m_keys->size()) return false;
      key = (*m_keys)[m_next++];
      return true;
    }
    std::string_view read;
    if (!m_script->Next(read)) return false;
    key.assign(read);
    return true;
  }

 private:
  const std::vector<std::string>* m_keys = nullptr;
  KeyScriptReader* m_script = nullptr;
  size_t m_next = 0;
};

// The headless device pressed key by key, printing as it goes.
class Session {
 public:
  Session(KeySource& source, bool trace) : m_source(source), m_trace(trace), m_router(m_screen, m_status, m_device) {
    m_router.SetTables(CommandInputTables("keys"));
    m_router.UpdateStatusLine();
  }

  // Presses the next key; false when there is none.
  bool PressNext() {
    if (!m_source.Next(m_key)) return false;
    m_router.SendKey(m_key);
    if (m_trace) Print(m_key, m_screen, m_status, m_device);
    return true;
  }
  // The key just pressed, for the screenshot module.
  const char* key() const { return m_key.c_str(); }

  void PrintEndState() const {
    if (!m_trace) Print(m_key, m_screen, m_status, m_device);
  }

 private:
  KeySource& m_source;
  bool m_trace;
  EditBuffer m_screen;
  EditBuffer m_status;
  HeadlessDevice m_device;
  KeyRouter m_router;
  std::string m_key;
};

// 0, or the exit code: 1 for a script that cannot be read, kUsageError for a key the device lacks.
int ScriptFailure(const char* path, const KeyScriptReader& script) {
  const KeyScriptError& error = script.error();
  if (error.line == 0) {
    std::fprintf(stderr, "orvane keys: cannot read the script %s\n", error.message.c_str());
    return 1;
  }
  std::fprintf(stderr, "orvane keys: %s:%llu: %s (orvane --help lists the keys)\n", path,
               static_cast<unsigned long long>(error.line), error.message.c_str());
  return kUsageError;
}

// Reads the whole script once, so that a key the device lacks is refused before any key is sent,
// then goes back to its start for the keys.
int CheckScript(const char* path, KeyScriptReader& script) {
  std::string_view key;
  if (script.Open(path)) {
    while (script.Next(key)) {
    }
  }
  if (script.failed() || !script.Rewind()) return ScriptFailure(path, script);
  return 0;
}

// The keys pressed inside the screenshot module, each as the headless device presses it.
const char* PressForScreenshot(void* context) {
  Session& session = *static_cast<Session*>(context);
  return session.PressNext() ? session.key() : nullptr;
}

// False when the module cannot be loaded or the picture written; the keys are pressed either way.
bool PressAndSaveScreenshot(const char* path, Session& session) {
  const SiblingModule module = LoadSiblingModule(kScreenshotModule, "OrvaneSaveDeviceScreenshot");
  if (module.entry == nullptr) {
    while (session.PressNext()) {
    }
    std::fprintf(stderr, "orvane keys: cannot load %s (%s)\n", kScreenshotModule, module.error.c_str());
    return false;
  }
  const auto save = reinterpret_cast<decltype(&OrvaneSaveDeviceScreenshot)>(module.entry);
  if (save(path, PressForScreenshot, &session) != 0) {
    std::fprintf(stderr, "orvane keys: could not write the screenshot %s\n", path);
    return false;
  }
  return true;
}

}  // namespace

int RunKeys(int argc, char** argv) {
  KeysOptions options;
  if (!ParseOptions(argc, argv, options)) return kUsageError;
  KeyScriptReader script;
  if (options.script != nullptr) {
    if (const int failed = CheckScript(options.script, script)) return failed;
  }
  KeySource source = options.script != nullptr ? KeySource(script) : KeySource(options.keys);
  Session session(source, options.trace);
  bool saved = true;
  if (options.screenshot != nullptr) {
    saved = PressAndSaveScreenshot(options.screenshot, session);
  } else {
    while (session.PressNext()) {
    }
  }
  // The script was checked whole, but it may have changed since.
  if (script.failed()) return ScriptFailure(options.script, script);
  session.PrintEndState();
  return saved ? 0 : 1;
}

}  // namespace orvane::cli
