// The host's start-up before any window: load the control library from beside
// the program (or from its installation's library folder) and register it.
#pragma once

#include <QString>

#include "host/control_library.h"
#include "host/page_bridge.h"

namespace orvane {

struct Startup {
  enum class Outcome {
    kRegistered,    // loaded and registered
    kUnregistered,  // loaded, but the class registry could not be saved: the device starts all the same
    kRefused,       // the program cannot go on
  };
  Outcome outcome = Outcome::kRefused;
  // What the user is told (naming the file and the system's reason): why the program ends, or
  // what could not be saved; empty when registered.
  QString message;
};

Startup LoadAndRegister(ControlLibrary& library, const QString& fileName);

// Where the page's controls come from: the libraries the class registry names, or the library
// loaded at start when the start could not register it. Reads `startup` when the page asks, so
// it may be made before the start-up ends; both must outlive the lookup.
PageBridge::ServerLookup ControlServers(const ControlLibrary& library, const Startup& startup);

}  // namespace orvane
