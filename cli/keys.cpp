// orvane keys [--trace] [--script FILE] [--screenshot OUT.png] KEY...: each key goes to SendKey as
// given; prints {"key","screen","status","closed"} after every key with --trace, else once.
// --script reads the keys from a key script instead of the command line (the same JSON follows),
// a key at a time, so that a script of any length runs in the same memory; a script's pane key
// that names its file opens it in its pane (headless_device.h), and its line adds "file" and the
// pane's result ("face" or "voice"). --screenshot also paints the device after the keys into a PNG.
// A key the device does not have, or a file named that cannot be read, is refused before any key
// is sent: a script is read through once to check it, then again for the keys.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/device_data.h"
#include "cli/headless_device.h"
#include "cli/json.h"
#include "cli/screenshot_module.h"
#include "cli/translated.h"
#include "codepage/gbk.h"
#include "platform/line_reader.h"
#include "platform/module_loader.h"
#include "textentry/device_keys.h"
#include "textentry/edit_buffer.h"
#include "textentry/key_router.h"
#include "textentry/key_script.h"

namespace orvane::cli {
namespace {

constexpr char kScreenshotModule[] = "liborvane_screenshot.so";

// One line of JSON for the state after a step; the pane's result, when the step opened a file.
void Print(const KeyStep& step, const EditBuffer& screen, const EditBuffer& status, const HeadlessDevice& device,
           const std::string& paneResult) {
  std::string line = "{\"key\": " + JsonString(step.key);
  if (!step.file.empty()) line += ", \"file\": " + JsonString(step.file);
  line += ", \"screen\": " + JsonString(gbk::ToUtf8(screen.text())) +
          ", \"status\": " + JsonString(gbk::ToUtf8(status.text())) +
          ", \"closed\": " + (device.closed() ? "true" : "false");
  if (!paneResult.empty()) line += ", " + paneResult;
  std::fputs((line + "}\n").c_str(), stdout);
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
      TellUsage({kKeysSynopsis});
      return false;
    } else {
      break;
    }
  }
  for (; i < argc; ++i) {
    const std::string refusal = KeyRefusal(argv[i]);
    if (!refusal.empty()) {
      Tell(stderr, Tr("orvane", "orvane keys: %1 (orvane --help lists the keys)"), {refusal});
      return false;
    }
    options.keys.emplace_back(argv[i]);
  }
  if (options.script != nullptr && !options.keys.empty()) {
    Tell(stderr, Tr("orvane", "orvane keys: give the keys either in the script or on the command line, not both"));
    return false;
  }
  return true;
}

// Where the keys come from: the command line, or a script read a step at a time.
class KeySource {
 public:
  explicit KeySource(const std::vector<std::string>& keys) : m_keys(&keys) {}
  explicit KeySource(KeyScriptReader& script) : m_script(&script) {}

  bool Next(KeyStep& step) {
    if (m_script != nullptr) return m_script->Next(step);
    if (m_next == m_keys->size()) return false;
    step.key = (*m_keys)[m_next++];
    step.file.clear();
    return true;
  }

 private:
  const std::vector<std::string>* m_keys = nullptr;
  KeyScriptReader* m_script = nullptr;
  size_t m_next = 0;
};

// The headless device pressed step by step, printing as it goes.
class Session {
 public:
  Session(KeySource& source, bool trace)
      : m_source(source), m_trace(trace), m_device(m_status), m_router(m_screen, m_status, m_device) {
    m_router.SetTables(CommandInputTables("keys"));
    m_router.UpdateStatusLine();
  }

  // Takes the next step: a key, or a pane key with the file its pane opens, by the one rule the
  // device's control follows for a file given to a pane. False when there is none.
  bool PressNext() {
    if (!m_source.Next(m_step)) return false;
    const std::optional<Pane> pane = PaneOfKey(m_step.key);
    if (pane && !m_step.file.empty()) {
      m_router.OpenFile(*pane, m_step.file);
    } else {
      m_router.SendKey(m_step.key);
    }
    m_paneResult = m_device.TakeResult();
    if (m_trace) Print(m_step, m_screen, m_status, m_device, m_paneResult);
    return true;
  }
  // The step just taken, for the screenshot module.
  const KeyStep& step() const { return m_step; }

  void PrintEndState() const {
    if (!m_trace) Print(m_step, m_screen, m_status, m_device, m_paneResult);
  }

 private:
  KeySource& m_source;
  bool m_trace;
  EditBuffer m_screen;
  EditBuffer m_status;
  HeadlessDevice m_device;
  KeyRouter m_router;
  KeyStep m_step;
  std::string m_paneResult;
};

// 0, or the exit code: 1 for a script that cannot be read, kUsageError for a key the device lacks.
int ScriptFailure(const char* path, const KeyScriptReader& script) {
  const KeyScriptError& error = script.error();
  if (error.line == 0) {
    Tell(stderr, Tr("orvane", "orvane keys: cannot read the script %1"), {error.message});
    return 1;
  }
  // A key the device lacks is a mistake in the script; a file it names is the system's answer.
  const bool unknownKey = error.fault == KeyScriptFault::kUnknownKey;
  const std::string line = std::to_string(error.line);
  if (unknownKey)
    Tell(stderr, Tr("orvane", "orvane keys: %1:%2: %3 (orvane --help lists the keys)"), {path, line, error.message});
  else
    Tell(stderr, QStringLiteral("orvane keys: %1:%2: %3"), {path, line, error.message});
  return unknownKey ? kUsageError : 1;
}

// Reads the whole script once, so that a key the device lacks is refused before any key is sent,
// then goes back to its start for the keys.
int CheckScript(const char* path, KeyScriptReader& script) {
  KeyStep step;
  if (script.Open(path)) {
    while (script.Next(step)) {
    }
  }
  if (script.failed() || !script.Rewind()) return ScriptFailure(path, script);
  return 0;
}

// The steps taken inside the screenshot module, each as the headless device takes it.
const char* PressForScreenshot(void* context, const char** file) {
  Session& session = *static_cast<Session*>(context);
  if (!session.PressNext()) return nullptr;
  *file = session.step().file.empty() ? nullptr : session.step().file.c_str();
  return session.step().key.c_str();
}

// False when the module cannot be loaded or the picture written; the keys are pressed either way.
bool PressAndSaveScreenshot(const char* path, Session& session) {
  const SiblingModule module = LoadSiblingModule(kScreenshotModule, "OrvaneSaveDeviceScreenshot");
  if (module.entry == nullptr) {
    while (session.PressNext()) {
    }
    Tell(stderr, Tr("orvane", "orvane keys: cannot load %1 (%2)"), {kScreenshotModule, module.error});
    return false;
  }
  const auto save = reinterpret_cast<decltype(&OrvaneSaveDeviceScreenshot)>(module.entry);
  if (const int error = save(path, PressForScreenshot, &session); error != 0) {
    Tell(stderr, Tr("orvane", "orvane keys: could not write the screenshot %1: %2"), {path, std::strerror(error)});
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
