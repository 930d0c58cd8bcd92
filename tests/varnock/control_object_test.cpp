/*
 * Makes the control object directly through CreateOrvaneControl and drives it through its
 * COM-style interfaces. One test sends text by member number and reads the result from the widget
 * behind IViewObject; the other opens the modal property sheet and inspects it from a timer.
 * References are counted by hand, and the module reports that it can unload only once the first
 * test has released both of its own.
 */
#include "varnock/control_object.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "control/orvane_ctrl.h"
#include "registration/identity.h"
#include "registration/module_state.h"
#include "codepage/gbk.h"

namespace orvane {
namespace {

// T must be the interface that iid names, since the cast from void* checks nothing. A non-null
// result is a reference the caller must release.
template <typename T>
T* Query(com::IUnknown* object, const com::Guid& iid) {
  void* out = nullptr;
  return Failed(object->QueryInterface(iid, &out)) ? nullptr : static_cast<T*>(out);
}

TEST(ControlObject, DispatchesSendKeyAndPrintAsDeviceText) {
  com::IDispatchString* dispatch = nullptr;
  ASSERT_EQ(varnock::CreateOrvaneControl(registration::DIID_DKernel, reinterpret_cast<void**>(&dispatch)), S_OK);
  EXPECT_FALSE(registration::CanUnloadNow());
  auto* view = Query<com::IViewObject>(dispatch, com::IID_IViewObject);
  ASSERT_TRUE(view);
  auto* ctrl = static_cast<COrvaneCtrl*>(static_cast<QWidget*>(view->Widget()));

  EXPECT_EQ(dispatch->Invoke(registration::kDispIdPrint, u"屏幕"), S_OK);
  EXPECT_EQ(dispatch->Invoke(registration::kDispIdSendKey, u"H"), S_OK);
  EXPECT_EQ(gbk::ToUtf8(ctrl->screen()->buffer().text()), "h屏幕");  // Print leaves the caret at the start
  // A number the type library does not list (KernelLib.idl numbers the members from 1).
  EXPECT_EQ(dispatch->Invoke(0, u"x"), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(dispatch->Invoke(100, u"x"), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Query<com::IUnknown>(dispatch, {0x1, 0x2, 0x3, {}}), nullptr);

  view->Release();
  dispatch->Release();
  EXPECT_TRUE(registration::CanUnloadNow());
}

TEST(ControlObject, PropertiesVerbShowsTheOnePage) {
  com::IOleObject* ole = nullptr;
  ASSERT_EQ(varnock::CreateOrvaneControl(com::IID_IOleObject, reinterpret_cast<void**>(&ole)), S_OK);
  QString tab;
  // Queued before DoVerb, because that call blocks in the sheet's event loop. The timer fires
  // inside the loop, and closing the sheet lets DoVerb return.
  QTimer::singleShot(0, [&] {
    QWidget* sheet = QApplication::activeModalWidget();
    if (!sheet) return;
    if (auto* tabs = sheet->findChild<QTabWidget*>()) tab = tabs->count() == 1 ? tabs->tabText(0) : QString();
    sheet->close();
  });
  EXPECT_EQ(ole->DoVerb(com::IOleObject::OLEIVERB_PROPERTIES), S_OK);
  EXPECT_EQ(tab, QStringLiteral("Orvane Simulator Dirude"));
  EXPECT_EQ(ole->DoVerb(0), E_NOTIMPL);
  ole->Release();
}

}  // namespace
}  // namespace orvane
