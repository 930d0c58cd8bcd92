/*
 * Tests finding a class factory by class id, creating objects through it, and the count that
 * decides whether the library may be unloaded. Live objects, held factories and server locks each
 * make CanUnloadNow false. That state is shared by the whole process, so the fixture demands a
 * true answer before and after each test, and a reference left behind fails the test that left it.
 */
#include "registration/class_factory.h"

#include <gtest/gtest.h>

#include "registration/module_state.h"

namespace orvane::registration {
namespace {

constexpr com::Guid kClassA = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
// Differs from kClassA in the last byte only, so a lookup that compares less than the whole id
// would return the wrong factory. kUnknownClass shares the first 10 bytes with both.
constexpr com::Guid kClassB = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x56}};
constexpr com::Guid kUnknownClass = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0, 0, 0, 0, 0, 0}};

// A counted object that knows only IUnknown.
class TestObject final : public com::IUnknown {
 public:
  TestObject() { ObjectCreated(); }
  HRESULT QueryInterface(const com::Guid& iid, void** object) override {
    // The comma operator stores null first and then returns the error code, so a caller never
    // keeps an old pointer.
    if (iid != com::IID_IUnknown) return *object = nullptr, E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return ++m_refs; }
  uint32_t Release() override {
    // The count is copied because m_refs no longer exists after `delete this`.
    uint32_t refs = --m_refs;
    if (refs == 0) {
      ObjectDestroyed();
      delete this;
    }
    return refs;
  }

 private:
  // Private, so code outside the class can end an object only through Release.
  ~TestObject() = default;
  uint32_t m_refs = 0;
};

// Counts calls of CreateTestObject, not constructions: a TestObject made directly leaves it alone.
int created = 0;

HRESULT CreateTestObject(const com::Guid& iid, void** object) {
  ++created;
  auto* made = new TestObject;
  // Objects start at 0 references, so the creator holds one during the query. On success the count
  // goes 1, 2, 1 and the caller owns the last. On failure it goes 1, 0 and the object deletes
  // itself.
  made->AddRef();
  HRESULT hr = made->QueryInterface(iid, object);
  made->Release();
  return hr;
}

class ClassFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    created = 0;
    ASSERT_TRUE(CanUnloadNow());
  }
  void TearDown() override { EXPECT_TRUE(CanUnloadNow()); }

  ClassFactory m_a{kClassA, &CreateTestObject};
  // Has no creator function, for the case where a class can be found but not created.
  ClassFactory m_b{kClassB, nullptr};
  ClassFactory* const m_table[2] = {&m_a, &m_b};
};

struct LookupCase {
  const char* name;
  com::Guid clsid;
  com::Guid iid;
  HRESULT result;
  int factory;  // index into the table, -1 for none
};

// Makes GoogleTest print a case by its name instead of its raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class ClassFactoryLookupTest : public ClassFactoryTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ClassFactoryLookupTest, FindsTheFactoryByClassId) {
  const LookupCase& c = GetParam();
  // Starts as a non-null value, so the null check below proves that a failed lookup clears it.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(GetClassObject(m_table, c.clsid, c.iid, &object), c.result);
  if (c.factory < 0) {
    EXPECT_EQ(object, nullptr);
    return;
  }
  ASSERT_EQ(object, static_cast<com::IClassFactory*>(m_table[c.factory]));
  EXPECT_FALSE(CanUnloadNow());  // a held factory keeps the library loaded
  // The lookup handed over a reference, and without this release TearDown would find the library
  // still in use.
  static_cast<com::IClassFactory*>(object)->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClassFactoryLookupTest,
    ::testing::Values(LookupCase{"FirstAsFactory", kClassA, com::IID_IClassFactory, S_OK, 0},
                      LookupCase{"SecondAsUnknown", kClassB, com::IID_IUnknown, S_OK, 1},
                      LookupCase{"UnknownClass", kUnknownClass, com::IID_IClassFactory,
                                 CLASS_E_CLASSNOTAVAILABLE, -1},
                      LookupCase{"WrongInterface", kClassA, com::IID_IDispatch, E_NOINTERFACE, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassFactoryTest, NullOutPointerIsRefused) {
  EXPECT_EQ(GetClassObject(m_table, kClassA, com::IID_IClassFactory, nullptr), E_POINTER);
  EXPECT_EQ(m_a.CreateInstance(nullptr, com::IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(ClassFactoryTest, CreatesObjectsThatCountAsLive) {
  void* object = nullptr;
  ASSERT_EQ(m_a.CreateInstance(nullptr, com::IID_IUnknown, &object), S_OK);
  ASSERT_NE(object, nullptr);
  EXPECT_FALSE(CanUnloadNow());
  static_cast<com::IUnknown*>(object)->Release();
  EXPECT_TRUE(CanUnloadNow());
}

TEST_F(ClassFactoryTest, RefusesAggregationWithoutMakingAnObject) {
  // The outer object is a real live one and must be released at the end. It does not raise
  // `created`, so 0 there shows that the creator was not called.
  TestObject* outer = new TestObject;
  outer->AddRef();
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(m_a.CreateInstance(outer, com::IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(created, 0);
  outer->Release();
}

TEST_F(ClassFactoryTest, AnInterfaceTheObjectLacksLeavesNoObjectBehind) {
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(m_a.CreateInstance(nullptr, com::IID_IDispatch, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_TRUE(CanUnloadNow());
}

TEST_F(ClassFactoryTest, AClassWithoutCreatorFails) {
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(m_b.CreateInstance(nullptr, com::IID_IUnknown, &object), E_FAIL);
  EXPECT_EQ(object, nullptr);
}

TEST_F(ClassFactoryTest, LocksKeepTheLibraryLoadedUntilEveryLockIsTakenBack) {
  EXPECT_EQ(m_a.LockServer(1), S_OK);
  // Locks taken through different factories add to one count: 1, 2, then 1 after the first unlock,
  // which still holds the library, and 0 after the second.
  EXPECT_EQ(m_b.LockServer(1), S_OK);
  EXPECT_FALSE(CanUnloadNow());
  EXPECT_EQ(m_a.LockServer(0), S_OK);
  EXPECT_FALSE(CanUnloadNow());
  EXPECT_EQ(m_b.LockServer(0), S_OK);
  EXPECT_TRUE(CanUnloadNow());
  // One unlock too many must not keep the library loaded for ever after.
  EXPECT_EQ(m_a.LockServer(0), S_OK);
  // If the extra unlock had taken the count to -1, this lock and unlock would end at -1 again and
  // not at 0.
  EXPECT_EQ(m_a.LockServer(1), S_OK);
  EXPECT_EQ(m_a.LockServer(0), S_OK);
  EXPECT_TRUE(CanUnloadNow());
}

TEST_F(ClassFactoryTest, FactoryReferencesAreCountedOnceAndSurviveAnExtraRelease) {
  // The factory belongs to the fixture, so its count may start at 0 and return there without
  // anything being deleted.
  EXPECT_EQ(m_a.AddRef(), 1u);
  EXPECT_EQ(m_a.AddRef(), 2u);
  EXPECT_FALSE(CanUnloadNow());
  EXPECT_EQ(m_a.Release(), 1u);
  EXPECT_FALSE(CanUnloadNow());
  EXPECT_EQ(m_a.Release(), 0u);
  EXPECT_TRUE(CanUnloadNow());
  // At 0 a further Release must stay at 0: an unsigned count that went below would wrap to
  // 4,294,967,295.
  EXPECT_EQ(m_a.Release(), 0u);
  EXPECT_TRUE(CanUnloadNow());
}

}  // namespace
}  // namespace orvane::registration
