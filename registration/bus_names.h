// How a running device is found on the session bus, as its host registers itself there and as
// callers look for it: the service, the object and interface (host/org.orvane.Device.xml), and
// the errors it replies with.
#pragma once

namespace orvane::registration {

// The first running copy's name; each further copy takes kBusService + ".p<process ID>".
inline constexpr const char* kBusService = "org.orvane.Trovik";
inline constexpr const char* kBusCopyPrefix = ".p";
inline constexpr const char* kBusObjectPath = "/Device";
inline constexpr const char* kBusInterface = "org.orvane.Device";

// A key the device does not have; no key of the call was sent.
inline constexpr const char* kBusErrorUnknownKey = "org.orvane.Device.Error.UnknownKey";
// A file that cannot be read as a photograph or recording (missing, unreadable, not a regular file).
inline constexpr const char* kBusErrorBadFile = "org.orvane.Device.Error.BadFile";
// A dialog or message of the device is open: the call is refused until it is closed.
inline constexpr const char* kBusErrorBusy = "org.orvane.Device.Error.Busy";
// A path that is not absolute: the caller's folder is not the device's.
inline constexpr const char* kBusErrorNotAbsolute = "org.orvane.Device.Error.NotAbsolute";
// The page has no device yet (it is still loading).
inline constexpr const char* kBusErrorNoDevice = "org.orvane.Device.Error.NoDevice";
// The screenshot could not be written.
inline constexpr const char* kBusErrorCannotWrite = "org.orvane.Device.Error.CannotWrite";

}  // namespace orvane::registration
