// The device as a component: creates a COrvaneCtrl and hands it out through
// the dispatch interface (SendKey = 1, Print = 2) and as a view object.
#pragma once

#include "registration/com.h"

namespace orvane::control {

com::HRESULT CreateOrvaneControl(const com::Guid& iid, void** object);

}  // namespace orvane::control
