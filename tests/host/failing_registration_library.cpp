// A control library whose registration always fails.
#include "registration/com.h"

extern "C" __attribute__((visibility("default"))) orvane::HRESULT DllRegisterServer() {
  return orvane::SELFREG_E_CLASS;
}
