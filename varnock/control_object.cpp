#include "varnock/control_object.h"

#include <QPointer>
#include <atomic>
#include <new>

#include "codepage/gbk.h"
#include "control/orvane_ctrl.h"
#include "panes/face_det_pane.h"
#include "panes/voice_pane.h"
#include "registration/identity.h"
#include "registration/module_state.h"
#include "varnock/prop_sheet.h"

namespace orvane::varnock {

COrvaneCtrl* NewDevice() {
  auto* device = new COrvaneCtrl;
  device->SetPane(Pane::kFace, new CFaceDetPane);
  device->SetPane(Pane::kVoice, new CVoicePane);
  return device;
}

namespace {

class ControlObject final : public com::IDispatchString, public com::IViewObject, public com::IOleObject {
 public:
  ControlObject() : m_ctrl(NewDevice()) { registration::ObjectCreated(); }

  HRESULT QueryInterface(const com::Guid& iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == com::IID_IUnknown || iid == com::IID_IDispatch || iid == registration::DIID_DKernel) {
      *object = static_cast<com::IDispatchString*>(this);
    } else if (iid == com::IID_IViewObject) {
      *object = static_cast<com::IViewObject*>(this);
    } else if (iid == com::IID_IOleObject) {
      *object = static_cast<com::IOleObject*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

  uint32_t AddRef() override { return ++m_refs; }

  uint32_t Release() override {
    uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Invoke(int32_t dispId, const char16_t* argument) override {
    if (!m_ctrl) return E_FAIL;
    // Script strings reach the device as its own narrow text.
    std::string narrow = gbk::FromUtf16(argument ? std::u16string_view(argument) : std::u16string_view());
    switch (dispId) {
      case registration::kDispIdSendKey: m_ctrl->SendKey(narrow); return S_OK;
      case registration::kDispIdPrint: m_ctrl->Print(narrow); return S_OK;
      default: return DISP_E_MEMBERNOTFOUND;
    }
  }

  void* Widget() override { return static_cast<QWidget*>(m_ctrl.data()); }

  HRESULT DoVerb(int32_t verb) override {
    if (verb != OLEIVERB_PROPERTIES) return E_NOTIMPL;
    if (!m_ctrl) return E_FAIL;
    ShowControlProperties(m_ctrl);
    return S_OK;
  }

 private:
  ~ControlObject() {
    // The host may have destroyed the widget with its parent already.
    delete m_ctrl.data();
    registration::ObjectDestroyed();
  }

  QPointer<COrvaneCtrl> m_ctrl;
  std::atomic<uint32_t> m_refs{0};
};

}  // namespace

HRESULT CreateOrvaneControl(const com::Guid& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  auto* created = new (std::nothrow) ControlObject;
  if (!created) return E_OUTOFMEMORY;
  created->AddRef();
  HRESULT hr = created->QueryInterface(iid, object);
  created->Release();
  return hr;
}

}  // namespace orvane::varnock
