/*
 * Hands out static factories by class ID and lets them make objects through their creator
 * functions. References to a factory are counted but never free it; the count only tells the
 * module state whether the factory is held. GetClassObject takes that reference through
 * QueryInterface, and the caller gives it back with Release.
 */
#include "registration/class_factory.h"

#include "registration/module_state.h"

namespace orvane::registration {

HRESULT ClassFactory::QueryInterface(const com::Guid& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == com::IID_IUnknown || iid == com::IID_IClassFactory) {
    *object = static_cast<com::IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

uint32_t ClassFactory::AddRef() {
  uint32_t refs = ++m_refs;
  // Only the step from 0 to 1 is reported, so three references to one factory count as one live
  // object.
  if (refs == 1) ObjectCreated();
  return refs;
}

uint32_t ClassFactory::Release() {
  // The factory is static: the last release only tells the module it is no longer held.
  uint32_t refs = m_refs.load();
  // A failed exchange reloads refs, so zero is tested again before each try; a plain decrement at
  // 0 would wrap to 4294967295.
  while (refs > 0 && !m_refs.compare_exchange_weak(refs, refs - 1)) {
  }
  if (refs == 0) return 0;  // an unbalanced release must not drive the count below zero
  if (refs == 1) ObjectDestroyed();
  return refs - 1;
}

HRESULT ClassFactory::CreateInstance(com::IUnknown* outer, const com::Guid& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  if (m_create == nullptr) return E_FAIL;
  return m_create(iid, object);
}

HRESULT ClassFactory::LockServer(int32_t lock) {
  if (lock != 0)
    ServerLocked();
  else
    ServerUnlocked();
  return S_OK;
}

HRESULT GetClassObject(std::span<ClassFactory* const> factories, const com::Guid& clsid,
                            const com::Guid& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  for (ClassFactory* factory : factories)
    if (factory->clsid() == clsid) return factory->QueryInterface(iid, object);
  return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace orvane::registration
