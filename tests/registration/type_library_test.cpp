#include "registration/type_library.h"

#include <gtest/gtest.h>

#include "registration/identity.h"

namespace orvane::registration {
namespace {

// The locale KernelLib.idl gives its library.
constexpr unsigned kTypeLibLocale = 0x409;

const TypeLibType* FindType(const TypeLibrary& library, std::string_view typeName) {
  for (const TypeLibType& type : library.types)
    if (type.name == typeName) return &type;
  return nullptr;
}

TypeLibrary KernelLib() {
  TypeLibrary library;
  std::string error;
  EXPECT_TRUE(ParseTypeLibrary(KernelLibResource(), &library, &error)) << error;
  return library;
}

TEST(KernelLib, CarriesTheLibraryAttributes) {
  TypeLibrary library = KernelLib();
  EXPECT_EQ(library.name, "KernelLib");
  EXPECT_EQ(library.libid, LIBID_KernelLib);
  EXPECT_EQ(library.major, kTypeLibMajor);
  EXPECT_EQ(library.minor, kTypeLibMinor);
  EXPECT_EQ(library.lcid, kTypeLibLocale);
  EXPECT_EQ(library.helpFile, "Dirude.hlp");
  EXPECT_EQ(library.helpString, "Dirude ActiveX Control module");
  EXPECT_TRUE(library.control);
  EXPECT_EQ(library.imports, std::vector<std::string>{"stdole2.tlb"});
  ASSERT_EQ(library.types.size(), 3u);
}

TEST(KernelLib, DispatchInterfaceHasSendKeyAndPrint) {
  TypeLibrary library = KernelLib();
  const TypeLibType* dispatch = FindType(library, "_DKernel");
  ASSERT_NE(dispatch, nullptr);
  EXPECT_EQ(dispatch->kind, TypeLibType::Kind::kDispInterface);
  EXPECT_EQ(dispatch->uuid, DIID_DKernel);
  EXPECT_EQ(dispatch->helpString, "Dispatch interface for Orvane Control");
  ASSERT_EQ(dispatch->methods.size(), 2u);

  struct Expected {
    int id;
    const char* name;
    const char* param;
    const char* help;
  };
  const Expected expected[] = {{kDispIdSendKey, "SendKey", "key", "method SendKey"},
                               {kDispIdPrint, "Print", "str", "method Print"}};
  for (size_t i = 0; i < 2; ++i) {
    const TypeLibMethod& method = dispatch->methods[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(method.dispId, expected[i].id);
    EXPECT_EQ(method.name, expected[i].name);
    EXPECT_EQ(method.result, "void");
    EXPECT_EQ(method.helpString, expected[i].help);
    ASSERT_EQ(method.params.size(), 1u);
    EXPECT_EQ(method.params[0].type, "BSTR");
    EXPECT_EQ(method.params[0].name, expected[i].param);
  }
}

TEST(KernelLib, EventInterfaceHasNoMembers) {
  TypeLibrary library = KernelLib();
  const TypeLibType* events = FindType(library, "_DKernelEvents");
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->kind, TypeLibType::Kind::kDispInterface);
  EXPECT_EQ(events->uuid, DIID_DKernelEvents);
  EXPECT_EQ(events->helpString, "Event interface for Orvane Control");
  EXPECT_TRUE(events->methods.empty());
}

TEST(KernelLib, CoclassDirudeIsTheControlWithItsDefaultAndSourceInterfaces) {
  TypeLibrary library = KernelLib();
  const TypeLibType* coclass = FindType(library, "Dirude");
  ASSERT_NE(coclass, nullptr);
  EXPECT_EQ(coclass->kind, TypeLibType::Kind::kCoclass);
  EXPECT_EQ(coclass->uuid, CLSID_OrvaneCtrl);
  EXPECT_TRUE(coclass->control);
  EXPECT_EQ(coclass->helpString, "Orvane Control");
  ASSERT_EQ(coclass->interfaces.size(), 2u);
  EXPECT_EQ(coclass->interfaces[0].interfaceName, "_DKernel");
  EXPECT_TRUE(coclass->interfaces[0].isDefault);
  EXPECT_FALSE(coclass->interfaces[0].isSource);
  EXPECT_EQ(coclass->interfaces[1].interfaceName, "_DKernelEvents");
  EXPECT_TRUE(coclass->interfaces[1].isDefault);
  EXPECT_TRUE(coclass->interfaces[1].isSource);
}

struct BadIdl {
  const char* name;
  const char* idl;
};

void PrintTo(const BadIdl& c, std::ostream* os) { *os << c.name; }

class TypeLibraryRejectTest : public ::testing::TestWithParam<BadIdl> {};

TEST_P(TypeLibraryRejectTest, ReportsTheLine) {
  TypeLibrary library;
  std::string error;
  EXPECT_FALSE(ParseTypeLibrary(GetParam().idl, &library, &error));
  EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypeLibraryRejectTest,
    ::testing::Values(
        BadIdl{"Empty", ""},
        BadIdl{"NoUuid", "[version(1.0)] library L { };"},
        BadIdl{"BadUuid", "[uuid(240182F6-E911-4C6E-A805-67DAF84B714), version(1.0)] library L { };"},
        BadIdl{"BadVersion", "[uuid(240182F6-E911-4C6E-A805-67DAF84B7145), version(one)] library L { };"},
        BadIdl{"Unclosed", "[uuid(240182F6-E911-4C6E-A805-67DAF84B7145), version(1.0)] library L {"},
        BadIdl{"UnterminatedString",
               "[uuid(240182F6-E911-4C6E-A805-67DAF84B7145), version(1.0)] library L { importlib(\"x); };"},
        BadIdl{"MethodWithoutId",
               "[uuid(240182F6-E911-4C6E-A805-67DAF84B7145), version(1.0)] library L {\n"
               "[uuid(68024FBF-2A58-4F8D-AC52-469EE10CDEFD)] dispinterface D { properties: methods:\n"
               "[helpstring(\"x\")] void F(BSTR a); }; };"},
        BadIdl{"UnknownType",
               "[uuid(240182F6-E911-4C6E-A805-67DAF84B7145), version(1.0)] library L { struct S { }; };"},
        BadIdl{"TextAfterLibrary",
               "[uuid(240182F6-E911-4C6E-A805-67DAF84B7145), version(1.0)] library L { }; extra"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::registration
