// The host's start-up before any window: load the control library from beside
// the program (or from its installation's library folder) and register it.
#pragma once

#include <QString>

#include "host/control_library.h"

namespace orvane {

// Empty when the library is loaded and registered; otherwise the message the
// user is shown before the program ends.
QString LoadAndRegister(ControlLibrary& library, const QString& fileName);

}  // namespace orvane
