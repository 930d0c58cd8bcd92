/*
 * Wraps the page widget in a reference-counted object for a host. The factory checks the thread,
 * creates the object and asks it for the wanted interface; after that the host's references keep
 * it alive. The last Release deletes it, along with the widget if that still exists. Each object
 * is counted in the module state from construction to destruction.
 */
#include "registration/prop_page_object.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <new>

#include "registration/module_state.h"
#include "registration/prop_page.h"

namespace orvane::registration {
namespace {

class PropPageObject final : public com::IViewObject {
 public:
  PropPageObject() : page_(new COrvanePropPage) { ObjectCreated(); }
  ~PropPageObject() {
    // The host may have parented the page and destroyed it with its frame already.
    delete page_.data();
    ObjectDestroyed();
  }

  com::HRESULT QueryInterface(const com::Guid& iid, void** object) override {
    if (object == nullptr) return com::E_POINTER;
    if (iid == com::IID_IUnknown || iid == com::IID_IViewObject) {
      *object = static_cast<com::IViewObject*>(this);
      AddRef();
      return com::S_OK;
    }
    *object = nullptr;
    return com::E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    uint32_t refs = --refs_;
    // The count is returned from the local, since refs_ is gone after the delete.
    if (refs == 0) delete this;
    return refs;
  }
  // Null once the host has destroyed the page, because QPointer clears itself.
  void* Widget() override { return static_cast<QWidget*>(page_.data()); }

 private:
  std::atomic<uint32_t> refs_{0};
  QPointer<COrvanePropPage> page_;
};

}  // namespace

com::HRESULT CreateOrvanePropPage(const com::Guid& iid, void** object) {
  if (object == nullptr) return com::E_POINTER;
  *object = nullptr;
  // Qt widgets need a QApplication and must be created on its thread; the cast also yields null
  // when there is no application at all.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
      QThread::currentThread() != QCoreApplication::instance()->thread())
    return com::E_FAIL;
  auto* page = new (std::nothrow) PropPageObject;
  if (page == nullptr) return com::E_OUTOFMEMORY;
  page->AddRef();
  com::HRESULT hr = page->QueryInterface(iid, object);
  page->Release();  // frees the object when the interface was refused
  return hr;
}

}  // namespace orvane::registration
