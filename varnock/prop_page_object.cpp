/*
 * Wraps the property page widget in a reference-counted object and creates it for a host. The
 * object starts with no references; the creating function holds one while it asks for the
 * interface, and the last Release deletes both object and page.
 */
#include "varnock/prop_page_object.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <new>

#include "registration/module_state.h"
#include "varnock/prop_page.h"

namespace orvane::varnock {
namespace {

class PropPageObject final : public com::IViewObject {
 public:
  PropPageObject() : m_page(new COrvanePropPage) { registration::ObjectCreated(); }
  ~PropPageObject() {
    // The host may have parented the page and destroyed it with its frame already.
    delete m_page.data();
    registration::ObjectDestroyed();
  }

  HRESULT QueryInterface(const com::Guid& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == com::IID_IUnknown || iid == com::IID_IViewObject) {
      *object = static_cast<com::IViewObject*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++m_refs; }
  uint32_t Release() override {
    uint32_t refs = --m_refs;
    if (refs == 0) delete this;
    return refs;
  }
  void* Widget() override { return static_cast<QWidget*>(m_page.data()); }

 private:
  std::atomic<uint32_t> m_refs{0};
  // Becomes null when the widget is destroyed elsewhere, so the destructor then deletes nothing
  // and Widget returns null.
  QPointer<COrvanePropPage> m_page;
};

}  // namespace

HRESULT CreateOrvanePropPage(const com::Guid& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // The order matters: without an application the first test already returns, so the second never
  // calls thread() on a null instance.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
      QThread::currentThread() != QCoreApplication::instance()->thread())
    return E_FAIL;
  auto* page = new (std::nothrow) PropPageObject;
  if (page == nullptr) return E_OUTOFMEMORY;
  // This reference keeps the object alive during the query. On success the count goes 1, 2, 1 and
  // the host holds the last one; on refusal it goes 1, 0.
  page->AddRef();
  HRESULT hr = page->QueryInterface(iid, object);
  page->Release();  // frees the object when the interface was refused
  return hr;
}

}  // namespace orvane::varnock
