// The object the property page's class factory makes: a visual object whose widget is a
// COrvanePropPage, for a host to put in its own property frame.
#pragma once

#include "registration/com.h"

namespace orvane::varnock {

// Needs a running QApplication on the calling thread (E_FAIL otherwise: widgets cannot exist
// without one). Interfaces: IUnknown, IViewObject.
HRESULT CreateOrvanePropPage(const com::Guid& iid, void** object);

}  // namespace orvane::varnock
