// orvane keys [--trace] KEY...: each argument goes to SendKey as given; prints
// {"key","screen","status","closed"} after every key with --trace, else once.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "cli/json.h"
#include "textentry/edit_buffer.h"
#include "codepage/gbk.h"
#include "textentry/key_router.h"

namespace orvane::cli {
namespace {

// Without a window there are no panes to show: their commands decline.
class HeadlessDevice : public DeviceServices {
 public:
  bool IsDetectionRunning() override { return false; }
  bool OpenPane(Pane) override { return false; }
  void ShowScreen() override {}
  void RequestClose() override { closed = true; }

  bool closed = false;
};

void Print(const char* key, const EditBuffer& screen, const EditBuffer& status, bool closed) {
  std::string line = "{\"key\": " + JsonString(key) + ", \"screen\": " + JsonString(gbk::ToUtf8(screen.text())) +
                     ", \"status\": " + JsonString(gbk::ToUtf8(status.text())) +
                     ", \"closed\": " + (closed ? "true" : "false") + "}\n";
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
  EditBuffer screen;
  EditBuffer status;
  HeadlessDevice device;
  KeyRouter router(screen, status, device);
  router.UpdateStatusLine();
  const char* last = "";
  for (int i = first; i < argc; ++i) {
    router.SendKey(argv[i]);
    last = argv[i];
    if (trace) Print(last, screen, status, device.closed);
  }
  if (!trace) Print(last, screen, status, device.closed);
  return 0;
}

}  // namespace orvane::cli
