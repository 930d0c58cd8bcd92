// The small component model the control library speaks with its host: class
// IDs, reference-counted objects, class factories, a dispatch interface with
// methods called by number, values given back through a sink the caller owns,
// and events sent to a sink the host registers. Plain C++ virtual tables, so a
// host that loads the library at run time needs only this header and the
// result codes.
#pragma once

#include <cstdint>

#include "results/hresult.h"

namespace orvane::com {

struct Guid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];

  friend bool operator==(const Guid&, const Guid&) = default;
};

class IUnknown {
 public:
  virtual HRESULT QueryInterface(const Guid& iid, void** object) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
 public:
  virtual HRESULT CreateInstance(IUnknown* outer, const Guid& iid, void** object) = 0;
  virtual HRESULT LockServer(int32_t lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// Methods called by dispatch ID with one string argument (UTF-16, as a script
// engine passes it); the object converts it to its own narrow text.
class IDispatchString : public IUnknown {
 public:
  virtual HRESULT Invoke(int32_t dispId, const char16_t* argument) = 0;

 protected:
  ~IDispatchString() = default;
};

// Receives the value a member gives back. The text is the object's and lasts only while Put runs:
// the caller copies what it keeps, so no memory crosses the library boundary to be freed by the
// other side's allocator.
class IValueSink {
 public:
  virtual void Put(const char16_t* text, int32_t length) = 0;

 protected:
  ~IValueSink() = default;
};

// The members of IDispatchString, called the same way, with their value. A member the type library
// types BSTR hands its text (UTF-16) to `value`; one typed VARIANT_BOOL answers S_OK for true and
// S_FALSE for false. A member that fails may hand over why, as text. `value` may be null.
class IDispatchValue : public IUnknown {
 public:
  virtual HRESULT Call(int32_t dispId, const char16_t* argument, IValueSink* value) = 0;

 protected:
  ~IDispatchValue() = default;
};

// An object's events: each goes to every registered sink as sink->Invoke(the event's dispatch ID in
// the object's source interface, its argument or null), on the object's thread. The object holds a
// reference to a sink until Unadvise or until the object goes.
class IEventSource : public IUnknown {
 public:
  // `cookie` receives what Unadvise takes.
  virtual HRESULT Advise(IDispatchString* sink, uint32_t* cookie) = 0;
  virtual HRESULT Unadvise(uint32_t cookie) = 0;

 protected:
  ~IEventSource() = default;
};

// A visual object: the widget it draws in, parented by the host (a QWidget*,
// passed untyped so this header needs no widget library).
class IViewObject : public IUnknown {
 public:
  virtual void* Widget() = 0;

 protected:
  ~IViewObject() = default;
};

// The verbs a container asks of an embedded object.
class IOleObject : public IUnknown {
 public:
  static constexpr int32_t OLEIVERB_PROPERTIES = -7;

  virtual HRESULT DoVerb(int32_t verb) = 0;

 protected:
  ~IOleObject() = default;
};

inline constexpr Guid IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// Ours: the widget of a visual object, members with values, events.
inline constexpr Guid IID_IViewObject = {0x5B0C1E7A, 0x3D2F, 0x4E61, {0x9A, 0x54, 0x2C, 0x71, 0x0E, 0x8B, 0x63, 0xD1}};
inline constexpr Guid IID_IDispatchValue = {0xB9FC32C9, 0x27A8, 0x41E9, {0x90, 0x02, 0xCF, 0x43, 0x33, 0x14, 0x4D, 0x42}};
inline constexpr Guid IID_IEventSource = {0x34EBFA90, 0x9E90, 0x45AD, {0x95, 0x4E, 0x6E, 0xBF, 0x12, 0x68, 0xA1, 0xE2}};

}  // namespace orvane::com

// The library's entry points, looked up by name.
extern "C" {
using DllRegisterServerFn = orvane::HRESULT (*)();
using DllUnregisterServerFn = orvane::HRESULT (*)();
using DllGetClassObjectFn = orvane::HRESULT (*)(const orvane::com::Guid* clsid,
                                                     const orvane::com::Guid* iid, void** object);
using DllCanUnloadNowFn = orvane::HRESULT (*)();
}
