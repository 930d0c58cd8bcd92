// orvane keys [--trace] KEY...: each argument goes to SendKey as given; prints
// {"key","screen","status","closed"} after every key with --trace, else once.
// A key the device does not have is refused before any key is sent.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "cli/json.h"
#include "codepage/gbk.h"
#include "textentry/device_keys.h"
#include "textentry/edit_buffer.h"
#include "textentry/key_router.h"

namespace orvane::cli {
namespace {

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

void Print(const char* key, const EditBuffer& screen, const EditBuffer& status, const HeadlessDevice& device) {
  std::string line = "{\"key\": " + JsonString(key) + ", \"screen\": " + JsonString(gbk::ToUtf8(screen.text())) +
                     ", \"status\": " + JsonString(gbk::ToUtf8(status.text())) +
                     ", \"closed\": " + (device.closed() ? "true" : "false") + "}\n";
  std::fputs(line.c_str(), stdout);
}

}  // namespace

int RunKeys(int argc, char** argv) {
  bool trace = false;
  int first = 0;
  if (argc > 0 && std::strcmp(argv[0], "--trace") == 0) {
    trace = true;
    first = 1;
  }
  for (int i = first; i < argc; ++i) {
    if (!IsDeviceKey(argv[i])) {
      std::fprintf(stderr, "orvane keys: unknown key '%s' (orvane --help lists the keys)\n", argv[i]);
      return kUsageError;
    }
  }
  EditBuffer screen;
  EditBuffer status;
  HeadlessDevice device;
  KeyRouter router(screen, status, device);
  router.UpdateStatusLine();
  const char* last = "";
  for (int i = first; i < argc; ++i) {
    router.SendKey(argv[i]);
    last = argv[i];
    if (trace) Print(last, screen, status, device);
  }
  if (!trace) Print(last, screen, status, device);
  return 0;
}

}  // namespace orvane::cli
