// The device as a component: assembles a COrvaneCtrl with its panes and hands it out through the
// dispatch interface (the members of _DKernel in KernelLib.idl, SendKey = 1 and Print = 2 first),
// with their values (IDispatchValue), its events (_DKernelEvents through IEventSource), and as a
// view object.
#pragma once

#include "registration/com.h"

namespace orvane {
class COrvaneCtrl;
}

namespace orvane::varnock {

// The device widget with the face and voice panes in place; the caller owns it.
COrvaneCtrl* NewDevice();

HRESULT CreateOrvaneControl(const com::Guid& iid, void** object);

}  // namespace orvane::varnock
