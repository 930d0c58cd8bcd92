#include "host/control_library.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/module_loader.h"

namespace orvane {
namespace {

std::string LoaderError() {
  const char* error = dlerror();
  return error != nullptr ? error : "";
}

}  // namespace

bool ControlLibrary::Bind(void* handle, const std::string& path) {
  if (!handle) return false;
  m_handle = handle;
  m_path = path;
  m_register = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, "DllRegisterServer"));
  m_getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  return true;
}

ControlLibrary::Status ControlLibrary::LoadBesideProgram(const std::string& fileName) {
  const std::string program = ProgramFolder();
  // A build tree keeps the library beside the program; an installation keeps it in the library folder.
  const std::filesystem::path installed = std::filesystem::path(program) / ORVANE_INSTALLED_LIBRARY_FOLDER / fileName;
  for (const std::string& path : {program + "/" + fileName, installed.lexically_normal().string()}) {
    if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      Bind(handle, path);
      return m_register ? Status::Loaded : Status::NoRegistration;
    }
    // A library that is there but will not load says more than the places where none is.
    std::error_code ec;
    if (m_error.empty() && std::filesystem::exists(path, ec)) m_error = LoaderError();
  }
  if (!Bind(dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL), fileName)) {
    if (m_error.empty()) m_error = LoaderError();
    return Status::NotFound;
  }
  return m_register ? Status::Loaded : Status::NoRegistration;
}

bool ControlLibrary::LoadPath(const std::string& path) {
  return Bind(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL), path) && m_getClassObject;
}

HRESULT ControlLibrary::Register() const { return m_register ? m_register() : E_FAIL; }

HRESULT ControlLibrary::CreateObject(const com::Guid& clsid, const com::Guid& iid, void** object) const {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!m_getClassObject) return CLASS_E_CLASSNOTAVAILABLE;
  com::IClassFactory* factory = nullptr;
  HRESULT hr = m_getClassObject(&clsid, &com::IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (Failed(hr) || !factory) return Failed(hr) ? hr : E_FAIL;
  hr = factory->CreateInstance(nullptr, iid, object);
  factory->Release();
  return hr;
}

}  // namespace orvane
