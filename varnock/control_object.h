// The device as a component: assembles a COrvaneCtrl with its panes and hands
// it out through the dispatch interface (SendKey = 1, Print = 2) and as a view
// object.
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
