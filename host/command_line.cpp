/*
 * Sorts the program's arguments into one of three requests and supplies the texts that answer two
 * of them. Both texts end in a newline, so they can be printed as they stand.
 */
#include "host/command_line.h"

#include <cstring>

#include "host/product.h"
#include "host/trovik_text.h"

namespace orvane {

// The first match decides: "--version --help" gives kVersion. An argument not known here is passed
// over rather than refused, because Qt and the verbose switch have their own readers, so a
// mistyped option also gives kRun.
TrovikRequest ReadTrovikRequest(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return TrovikRequest::kHelp;
    if (std::strcmp(argv[i], "--version") == 0) return TrovikRequest::kVersion;
  }
  return TrovikRequest::kRun;
}

QString TrovikUsage() {
  // One translatable text: a translation has to keep the line breaks and the column alignment
  // itself.
  return TrovikText::tr(
      "usage: trovik [--verbose]\n"
      "       trovik --help | -h\n"
      "       trovik --version\n"
      "\n"
      "Shows the handheld device in a window: click its keys, or type on the keyboard.\n"
      "\n"
      "  --verbose      show the browser engine's notices; name the control library and the page\n"
      "  --help, -h     show this help\n"
      "  --version      show the version\n"
      "\n"
      "In the window: a right click, F10 or the Menu key opens the window menu; Ctrl+plus and\n"
      "Ctrl+minus change the window's scale (100, 150, 200, 300 %), Ctrl+0 returns to 100 %; the\n"
      "device's close key (=), the window's close button or the menu's Close end the program.\n"
      "\n"
      "Environment: ORVANE_VERBOSE=1 is --verbose; QT_SCALE_FACTOR scales every window of the\n"
      "program, under the window's own scale.\n");
}

QString TrovikVersion() { return QStringLiteral("trovik %1 (%2)\n").arg(QLatin1String(kProductVersion), QLatin1String(kProductName)); }

}  // namespace orvane
