// The Qt application object the commands that draw need, on the offscreen platform: fonts and
// widgets work, and no window system is asked for.
#pragma once

#include <QApplication>

#include <memory>

namespace orvane::cli {

// A widget application unless one exists already (then null); Qt's own notices are kept off
// stderr, where they would mix with the tool's messages. Only fatal ones are let through.
std::unique_ptr<QApplication> EnsureOffscreenApplication();

}  // namespace orvane::cli
