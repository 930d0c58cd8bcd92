// Class factories: one static object per creatable class, found by class ID. A factory refuses
// aggregation, counts server locks, and counts itself as a live object while a caller holds it,
// so the library is not unloaded under a factory pointer.
#pragma once

#include <atomic>
#include <span>

#include "registration/com.h"

namespace orvane::registration {

// Makes one object and hands out its interface iid (reference already counted).
using ObjectCreator = HRESULT (*)(const com::Guid& iid, void** object);

class ClassFactory final : public com::IClassFactory {
 public:
  // A null creator is a class whose objects cannot be made in this build (E_FAIL).
  ClassFactory(const com::Guid& clsid, ObjectCreator create) : m_clsid(clsid), m_create(create) {}
  ClassFactory(const ClassFactory&) = delete;
  ClassFactory& operator=(const ClassFactory&) = delete;

  const com::Guid& clsid() const { return m_clsid; }

  HRESULT QueryInterface(const com::Guid& iid, void** object) override;
  uint32_t AddRef() override;
  uint32_t Release() override;
  HRESULT CreateInstance(com::IUnknown* outer, const com::Guid& iid, void** object) override;
  HRESULT LockServer(int32_t lock) override;

 private:
  com::Guid m_clsid;
  ObjectCreator m_create;
  std::atomic<uint32_t> m_refs{0};
};

// The factory of clsid among factories, as interface iid; CLASS_E_CLASSNOTAVAILABLE when none
// makes that class.
HRESULT GetClassObject(std::span<ClassFactory* const> factories, const com::Guid& clsid,
                            const com::Guid& iid, void** object);

}  // namespace orvane::registration
