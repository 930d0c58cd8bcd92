#include "host/control_library.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace orvane {

std::string ProgramFolder() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool ControlLibrary::Bind(void* handle, const std::string& path) {
  if (!handle) return false;
  handle_ = handle;
  path_ = path;
  register_ = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, "DllRegisterServer"));
  getClassObject_ = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  return true;
}

ControlLibrary::Status ControlLibrary::LoadBesideProgram(const std::string& fileName) {
  const std::string beside = ProgramFolder() + "/" + fileName;
  void* handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
  std::string path = beside;
  if (!handle) {
    handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    path = fileName;
  }
  if (!Bind(handle, path)) return Status::NotFound;
  return register_ ? Status::Loaded : Status::NoRegistration;
}

bool ControlLibrary::LoadPath(const std::string& path) {
  return Bind(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL), path) && getClassObject_;
}

HRESULT ControlLibrary::Register() const { return register_ ? register_() : E_FAIL; }

HRESULT ControlLibrary::CreateObject(const com::Guid& clsid, const com::Guid& iid, void** object) const {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!getClassObject_) return CLASS_E_CLASSNOTAVAILABLE;
  com::IClassFactory* factory = nullptr;
  HRESULT hr = getClassObject_(&clsid, &com::IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (Failed(hr) || !factory) return Failed(hr) ? hr : E_FAIL;
  hr = factory->CreateInstance(nullptr, iid, object);
  factory->Release();
  return hr;
}

}  // namespace orvane
