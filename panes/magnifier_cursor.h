// The pane's zoom cursor: a 32 x 32 two-colour magnifier whose hot spot (13, 13) is the middle of
// its lens.
#pragma once

#include <QCursor>

namespace orvane {

QCursor MagnifierCursor();

}  // namespace orvane
