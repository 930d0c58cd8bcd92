// libVarnock.so as a host meets it: loaded by path, entry points looked up by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "registration/com.h"
#include "registration/identity.h"
#include "registration/registry_store.h"
#include "registration/server_lookup.h"
#include "tests/registration/temp_data_home.h"
#include "tests/varnock/varnock_library.h"

namespace orvane::registration {
namespace {

using Entries = orvane::testing::VarnockEntries;

const Entries& Library() { return orvane::testing::VarnockLibrary(); }

// realpath allocates the result itself when given a null buffer, so it must go back through free,
// which accepts null. A path that cannot be resolved gives an empty string.
std::string RealPath(const char* path) {
  char* resolved = ::realpath(path, nullptr);
  std::string result = resolved != nullptr ? resolved : "";
  std::free(resolved);
  return result;
}

// The library stays loaded for the whole run, so its counts of objects and locks carry over from
// test to test. SetUp and TearDown both require that it could unload, which pins a forgotten
// Release on the test that forgot it.
class VarnockLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const Entries& lib = Library();
    // When the load fails all four entries are null, so this first check stops the test and shows
    // the loader's message.
    ASSERT_NE(lib.registerServer, nullptr) << ::dlerror();
    ASSERT_NE(lib.unregisterServer, nullptr);
    ASSERT_NE(lib.getClassObject, nullptr);
    ASSERT_NE(lib.canUnloadNow, nullptr);
    ASSERT_EQ(lib.canUnloadNow(), S_OK);
  }
  void TearDown() override { EXPECT_EQ(Library().canUnloadNow(), S_OK); }

  // The caller owns the returned reference and must Release it. ASSERT macros cannot be used in a
  // function that returns a value, so a failure is recorded here and callers check for null.
  com::IClassFactory* Factory(const com::Guid& clsid) {
    void* object = nullptr;
    EXPECT_EQ(Library().getClassObject(&clsid, &com::IID_IClassFactory, &object), S_OK);
    return static_cast<com::IClassFactory*>(object);
  }

  testing::TempDataHome m_home;
};

TEST_F(VarnockLibraryTest, ExportsOnlyItsFourEntryPoints) {
  // RTLD_NOLOAD yields a handle only if the library is already in memory, so the lookups examine
  // the copy that SetUp loaded.
  void* handle = ::dlopen(VARNOCK_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  // These are the mangled names of CanUnloadNow() and DefaultRegistryPath() in
  // orvane::registration, which must stay hidden. If either function is renamed or its signature
  // changes, the string has to follow, or the check no longer looks for it.
  EXPECT_EQ(::dlsym(handle, "_ZN6orvane12registration12CanUnloadNowEv"), nullptr);
  EXPECT_EQ(::dlsym(handle, "_ZN6orvane12registration19DefaultRegistryPathB5cxx11Ev"), nullptr);
  ::dlclose(handle);  // only drops the reference taken here
}

TEST_F(VarnockLibraryTest, RegistersItsOwnPathInTheUsersStoreAndUnregisters) {
  ASSERT_EQ(Library().registerServer(), S_OK);
  // Registering over an existing registration must succeed too.
  ASSERT_EQ(Library().registerServer(), S_OK);
  std::string path = RealPath(VARNOCK_LIBRARY);
  ASSERT_FALSE(path.empty());
  // The stored path is compared with the resolved one, so registration has to record an absolute
  // path free of symbolic links.
  EXPECT_EQ(FindInprocServer(CLSID_OrvaneCtrl), std::optional<std::string>(path));
  EXPECT_EQ(FindInprocServer(CLSID_OrvanePropPage), std::optional<std::string>(path));
  RegistryKey root = RegistryStore(m_home.StorePath()).Read();
  const RegistryKey* bitmap = root.Find("CLSID\\{2A320665-EF5B-458B-9A4C-6E29D8C3DAB3}\\ToolboxBitmap32");
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(*bitmap->Value(""), path + ", 1");

  ASSERT_EQ(Library().unregisterServer(), S_OK);
  EXPECT_EQ(FindInprocServer(CLSID_OrvaneCtrl), std::nullopt);
  EXPECT_EQ(FindInprocServer(CLSID_OrvanePropPage), std::nullopt);
  root = RegistryStore(m_home.StorePath()).Read();
  // Unregistering leaves the component category key in place, since other components may be listed
  // under it, but the TypeLib branch goes completely.
  EXPECT_NE(root.Find("Component Categories\\{7DD95801-9882-11CF-9FA9-00AA006C42C4}"), nullptr);
  EXPECT_EQ(root.Find("TypeLib"), nullptr);
}

TEST_F(VarnockLibraryTest, AStoreThatCannotBeWrittenFailsRegistrationWithTheTypeLibraryCode) {
  testing::WriteText(m_home.dir() + "/blocked", "a file where the data folder should be");
  ::setenv("XDG_DATA_HOME", (m_home.dir() + "/blocked").c_str(), 1);
  ::testing::internal::CaptureStderr();
  // Cleared first so that the value checked below comes from this registration and not from an
  // earlier call.
  errno = 0;
  EXPECT_EQ(Library().registerServer(), SELFREG_E_TYPELIB);
  // The entry points can only return a code: the library prints nothing and leaves the system's
  // reason in errno, for the host to tell the user.
  EXPECT_EQ(errno, ENOTDIR);
  // No store can be there, so there is nothing to remove.
  EXPECT_EQ(Library().unregisterServer(), S_OK);
  // errno still held ENOTDIR from the failed registration, so a zero here means the unregister
  // call cleared it.
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

struct ClassCase {
  const char* name;
  com::Guid clsid;
  HRESULT result;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

class VarnockClassObjectTest : public VarnockLibraryTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(VarnockClassObjectTest, HandsOutTheFactoryOfAKnownClassOnly) {
  // Starts as a non-null junk value, so the null check on refusal proves that the call itself
  // cleared the pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(Library().getClassObject(&GetParam().clsid, &com::IID_IClassFactory, &object), GetParam().result);
  if (GetParam().result != S_OK) {
    EXPECT_EQ(object, nullptr);
    return;
  }
  ASSERT_NE(object, nullptr);
  // A factory reference alone, with no lock and no created object, must keep the library loaded.
  EXPECT_EQ(Library().canUnloadNow(), S_FALSE);
  static_cast<com::IClassFactory*>(object)->Release();
}

// The last two cases pass real identifiers, of a type library and of an interface, that name no
// creatable class.
INSTANTIATE_TEST_SUITE_P(
    Classes, VarnockClassObjectTest,
    ::testing::Values(ClassCase{"Control", CLSID_OrvaneCtrl, S_OK},
                      ClassCase{"PropertyPage", CLSID_OrvanePropPage, S_OK},
                      ClassCase{"TypeLibraryIsNoClass", LIBID_KernelLib, CLASS_E_CLASSNOTAVAILABLE},
                      ClassCase{"Interface", DIID_DKernel, CLASS_E_CLASSNOTAVAILABLE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VarnockLibraryTest, RefusesNullArguments) {
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(Library().getClassObject(nullptr, &com::IID_IClassFactory, &object), E_INVALIDARG);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(Library().getClassObject(&CLSID_OrvaneCtrl, nullptr, &object), E_INVALIDARG);
  EXPECT_EQ(Library().getClassObject(&CLSID_OrvaneCtrl, &com::IID_IClassFactory, nullptr), E_POINTER);
}

TEST_F(VarnockLibraryTest, LocksAndObjectsKeepItLoaded) {
  com::IClassFactory* factory = Factory(CLSID_OrvanePropPage);
  ASSERT_NE(factory, nullptr);
  ASSERT_EQ(factory->LockServer(1), S_OK);
  factory->Release();
  // The factory is already released, so only the lock can hold the library. A newly requested
  // factory then undoes it, which shows that the lock count outlives the reference it was taken
  // through.
  EXPECT_EQ(Library().canUnloadNow(), S_FALSE);
  factory = Factory(CLSID_OrvanePropPage);
  ASSERT_EQ(factory->LockServer(0), S_OK);
  factory->Release();
  EXPECT_EQ(Library().canUnloadNow(), S_OK);
}

TEST_F(VarnockLibraryTest, PropertyPageObjectShowsThePageAsAViewObject) {
  com::IClassFactory* factory = Factory(CLSID_OrvanePropPage);
  ASSERT_NE(factory, nullptr);
  void* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, com::IID_IViewObject, &object), S_OK);
  factory->Release();
  auto* view = static_cast<com::IViewObject*>(object);
  // The factory is gone by now, so the view object alone accounts for this S_FALSE.
  EXPECT_EQ(Library().canUnloadNow(), S_FALSE);
  auto* page = static_cast<QWidget*>(view->Widget());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->objectName(), "COrvanePropPage");
  QLabel* label = page->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "No settings here");
  void* unknown = nullptr;
  // A successful QueryInterface adds a reference, which is released at once. The refused one below
  // adds none, so the final Release drops the last reference.
  EXPECT_EQ(view->QueryInterface(com::IID_IUnknown, &unknown), S_OK);
  static_cast<com::IUnknown*>(unknown)->Release();
  EXPECT_EQ(view->QueryInterface(com::IID_IDispatch, &unknown), E_NOINTERFACE);
  view->Release();
}

TEST_F(VarnockLibraryTest, PropertyPageOutlivedByAFrameThatDeletedItsWidget) {
  com::IClassFactory* factory = Factory(CLSID_OrvanePropPage);
  void* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, com::IID_IViewObject, &object), S_OK);
  factory->Release();
  auto* view = static_cast<com::IViewObject*>(object);
  {
    QWidget frame;
    // Reparenting hands the widget to the frame, whose destructor deletes it at the end of the
    // block. The view must notice, answer null instead of a stale pointer, and not delete the
    // widget again on its own release.
    static_cast<QWidget*>(view->Widget())->setParent(&frame);
  }
  EXPECT_EQ(view->Widget(), nullptr);
  view->Release();
}

TEST_F(VarnockLibraryTest, FactoriesRefuseAggregation) {
  for (const com::Guid& clsid : {CLSID_OrvaneCtrl, CLSID_OrvanePropPage}) {
    com::IClassFactory* factory = Factory(clsid);
    ASSERT_NE(factory, nullptr);
    void* object = reinterpret_cast<void*>(1);
    // A non-null first argument asks for aggregation. The factory serves as the outer object only
    // because it is an interface pointer at hand.
    EXPECT_EQ(factory->CreateInstance(factory, com::IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    factory->Release();
  }
}

TEST_F(VarnockLibraryTest, ControlFactoryMakesTheControl) {
  com::IClassFactory* factory = Factory(CLSID_OrvaneCtrl);
  ASSERT_NE(factory, nullptr);
  void* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, com::IID_IUnknown, &object), S_OK);
  factory->Release();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(Library().canUnloadNow(), S_FALSE);
  static_cast<com::IUnknown*>(object)->Release();
}

}  // namespace
}  // namespace orvane::registration
