// The program's texts that belong to no window (its start-up messages, its help, the keyboard's
// map, a dropped file's refusal): TrovikText::tr() translates them in the "trovik" context.
#pragma once

#include <QCoreApplication>

namespace orvane {

class TrovikText {
  Q_DECLARE_TR_FUNCTIONS(trovik)
};

}  // namespace orvane
