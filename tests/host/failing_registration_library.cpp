// A control library whose registration always fails.
#include "registration/com.h"

extern "C" __attribute__((visibility("default"))) orvane::com::HRESULT DllRegisterServer() {
  return orvane::com::SELFREG_E_CLASS;
}
