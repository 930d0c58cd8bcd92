/*
 * Loads a control library and calls it through its two exported entry points. Both ways of loading
 * end in Bind, which keeps the path and the entries; Register and CreateObject work from those and
 * answer with a failure code while an entry is null.
 */
#include "host/control_library.h"

#include "platform/module_loader.h"

namespace orvane {
namespace {

constexpr char kRegisterEntry[] = "DllRegisterServer";
constexpr char kClassObjectEntry[] = "DllGetClassObject";

}  // namespace

bool ControlLibrary::Bind(void* handle, const std::string& path, void* registerEntry, void* classObjectEntry) {
  // Leaves the path and entries of an earlier load as they were.
  if (!handle) return false;
  m_path = path;
  m_register = reinterpret_cast<DllRegisterServerFn>(registerEntry);
  m_getClassObject = reinterpret_cast<DllGetClassObjectFn>(classObjectEntry);
  return true;
}

ControlLibrary::Status ControlLibrary::LoadBesideProgram(const std::string& fileName) {
  // A library that is there but will not load is loaded no further: its reason says more than the
  // places where none is.
  const LoadedModule module = LoadSiblingModule(fileName.c_str(), SystemSearch::kLast);
  if (!Bind(module.handle, module.path, module.Entry(kRegisterEntry), module.Entry(kClassObjectEntry))) {
    m_error = module.error;
    return Status::NotFound;
  }
  // Only the registration entry is looked at: a library without the class object entry still
  // counts as Loaded, and CreateObject then answers CLASS_E_CLASSNOTAVAILABLE.
  return m_register ? Status::Loaded : Status::NoRegistration;
}

bool ControlLibrary::LoadPath(const std::string& path) {
  const LoadedModule module = LoadModuleAt(path);
  m_error = module.error;
  // Bind comes first, so a library lacking only DllGetClassObject gives false with its path
  // already kept.
  return Bind(module.handle, module.path, module.Entry(kRegisterEntry), module.Entry(kClassObjectEntry)) &&
         m_getClassObject;
}

HRESULT ControlLibrary::Register() const { return m_register ? m_register() : E_FAIL; }

HRESULT ControlLibrary::CreateObject(const com::Guid& clsid, const com::Guid& iid, void** object) const {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!m_getClassObject) return CLASS_E_CLASSNOTAVAILABLE;
  com::IClassFactory* factory = nullptr;
  HRESULT hr = m_getClassObject(&clsid, &com::IID_IClassFactory, reinterpret_cast<void**>(&factory));
  // A success code without a factory becomes E_FAIL, so the null pointer is never used.
  if (Failed(hr) || !factory) return Failed(hr) ? hr : E_FAIL;
  hr = factory->CreateInstance(nullptr, iid, object);
  factory->Release();
  return hr;
}

}  // namespace orvane
