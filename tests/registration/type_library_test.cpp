/*
 * Parses the control's IDL text and compares the result with the ids, numbers and names expected
 * of it, then feeds broken IDL to the same parser and expects an error that starts with a line.
 * The tests of the good library each take a fresh parse from KernelLib(); those about a single
 * type pick it with FindType(), and the two dispatch interfaces go on to ExpectMembers(). The
 * reject cases call ParseTypeLibrary() directly, since there a false return is the pass. The tests
 * share no mutable state, so their order does not matter.
 */
#include "registration/type_library.h"

#include <gtest/gtest.h>

#include "registration/identity.h"

namespace orvane::registration {
namespace {

// The locale KernelLib.idl gives its library.
constexpr unsigned kTypeLibLocale = 0x409;

// Returns a pointer into `library.types`, so the library must outlive it and its list of types
// must not change meanwhile. Null when no type has the name, which callers assert against before
// reading a field.
const TypeLibType* FindType(const TypeLibrary& library, std::string_view typeName) {
  for (const TypeLibType& type : library.types)
    if (type.name == typeName) return &type;
  return nullptr;
}

// Uses EXPECT because ASSERT needs a function that returns void. After a failed parse the error is
// reported and the caller still goes on with whatever the library holds.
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
  // The two dispatch interfaces and the coclass that the later tests look up by name; a fourth
  // type in the IDL fails here.
  ASSERT_EQ(library.types.size(), 3u);
}

// One row of an expected interface. The result is the IDL's own word for the type, such as
// "VARIANT_BOOL", compared as text.
struct ExpectedMember {
  int id;
  const char* name;
  const char* result;
  const char* param;  // null for none; every parameter is a BSTR
};

// The members in the order the IDL lists them, numbered as the control answers them.
void ExpectMembers(const TypeLibType& type, const std::vector<ExpectedMember>& expected) {
  // Equal sizes make `type.methods[i]` valid for every i below. A mismatch leaves only this
  // helper, not the test that called it.
  ASSERT_EQ(type.methods.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const TypeLibMethod& method = type.methods[i];
    // Adds the member's name to any failure in this pass, as the checks below are the same lines
    // for every row.
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(method.dispId, expected[i].id);
    EXPECT_EQ(method.name, expected[i].name);
    EXPECT_EQ(method.result, expected[i].result);
    EXPECT_FALSE(method.helpString.empty());
    if (expected[i].param == nullptr) {
      EXPECT_TRUE(method.params.empty());
      continue;
    }
    ASSERT_EQ(method.params.size(), 1u);
    EXPECT_EQ(method.params[0].type, "BSTR");
    EXPECT_EQ(method.params[0].name, expected[i].param);
  }
}

TEST(KernelLib, DispatchInterfaceKeepsSendKeyAndPrintAndListsEveryMember) {
  TypeLibrary library = KernelLib();
  const TypeLibType* dispatch = FindType(library, "_DKernel");
  ASSERT_NE(dispatch, nullptr);
  EXPECT_EQ(dispatch->kind, TypeLibType::Kind::kDispInterface);
  EXPECT_EQ(dispatch->uuid, DIID_DKernel);
  EXPECT_EQ(dispatch->helpString, "Dispatch interface for Orvane Control");
  // Position counts as well as number: row i is compared with method i, so swapping SendKey and
  // Print in the IDL fails even if both keep their ids.
  ExpectMembers(*dispatch, {{kDispIdSendKey, "SendKey", "void", "key"},
                            {kDispIdPrint, "Print", "void", "str"},
                            {kDispIdScreenText, "ScreenText", "BSTR", nullptr},
                            {kDispIdStatusText, "StatusText", "BSTR", nullptr},
                            {kDispIdOpenPhoto, "OpenPhoto", "VARIANT_BOOL", "path"},
                            {kDispIdOpenRecording, "OpenRecording", "VARIANT_BOOL", "path"},
                            {kDispIdInputMode, "InputMode", "BSTR", nullptr},
                            {kDispIdComposition, "Composition", "BSTR", nullptr},
                            {kDispIdMenuOpen, "MenuOpen", "BSTR", nullptr},
                            {kDispIdPrefixPending, "PrefixPending", "VARIANT_BOOL", nullptr},
                            {kDispIdPaneShown, "PaneShown", "VARIANT_BOOL", nullptr},
                            {kDispIdFileNote, "FileNote", "BSTR", nullptr},
                            {kDispIdDetectionRunning, "DetectionRunning", "VARIANT_BOOL", nullptr},
                            {kDispIdReloadData, "ReloadData", "VARIANT_BOOL", nullptr},
                            {kDispIdDataFiles, "DataFiles", "BSTR", nullptr},
                            {kDispIdDataRefusals, "DataRefusals", "BSTR", nullptr},
                            {kDispIdSetScale, "SetScale", "void", "percent"}});
  // What hosts and stored pages have always called keeps its number and words.
  EXPECT_EQ(dispatch->methods[0].helpString, "method SendKey");
  EXPECT_EQ(dispatch->methods[1].helpString, "method Print");
}

TEST(KernelLib, EventInterfaceListsTheEvents) {
  TypeLibrary library = KernelLib();
  const TypeLibType* events = FindType(library, "_DKernelEvents");
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->kind, TypeLibType::Kind::kDispInterface);
  EXPECT_EQ(events->uuid, DIID_DKernelEvents);
  EXPECT_EQ(events->helpString, "Event interface for Orvane Control");
  ExpectMembers(*events, {{kEventIdScreenChanged, "ScreenChanged", "void", nullptr},
                          {kEventIdPhotoOpened, "PhotoOpened", "void", "path"},
                          {kEventIdRecordingOpened, "RecordingOpened", "void", "path"}});
}

TEST(KernelLib, CoclassDirudeIsTheControlWithItsDefaultAndSourceInterfaces) {
  TypeLibrary library = KernelLib();
  const TypeLibType* coclass = FindType(library, "Dirude");
  ASSERT_NE(coclass, nullptr);
  EXPECT_EQ(coclass->kind, TypeLibType::Kind::kCoclass);
  EXPECT_EQ(coclass->uuid, CLSID_OrvaneCtrl);
  EXPECT_TRUE(coclass->control);
  EXPECT_EQ(coclass->helpString, "Orvane Control");
  // Guards the indexing below, which also fixes the order: dispatch interface first, events
  // second.
  ASSERT_EQ(coclass->interfaces.size(), 2u);
  EXPECT_EQ(coclass->interfaces[0].interfaceName, "_DKernel");
  EXPECT_TRUE(coclass->interfaces[0].isDefault);
  EXPECT_FALSE(coclass->interfaces[0].isSource);
  EXPECT_EQ(coclass->interfaces[1].interfaceName, "_DKernelEvents");
  // Both entries are default without conflict, because COM keeps one default for incoming calls
  // and another for events; isSource tells the two apart.
  EXPECT_TRUE(coclass->interfaces[1].isDefault);
  EXPECT_TRUE(coclass->interfaces[1].isSource);
}

struct BadIdl {
  const char* name;
  const char* idl;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const BadIdl& c, std::ostream* os) { *os << c.name; }

class TypeLibraryRejectTest : public ::testing::TestWithParam<BadIdl> {};

TEST_P(TypeLibraryRejectTest, ReportsTheLine) {
  TypeLibrary library;
  std::string error;
  EXPECT_FALSE(ParseTypeLibrary(GetParam().idl, &library, &error));
  // Searching backwards from position 0 can match only at the start, so 0 means the error begins
  // with "line " and npos means it does not. The line number itself is not compared.
  EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
}

// The name of a case becomes the end of its test's name, so it must be unique and hold only
// letters and digits. In BadUuid the last group has 11 hex digits where a uuid has 12; in
// TwoMembersOfOneNumber both F and G claim id 1.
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
        BadIdl{"TwoMembersOfOneNumber",
               "[uuid(240182F6-E911-4C6E-A805-67DAF84B7145), version(1.0)] library L {\n"
               "[uuid(68024FBF-2A58-4F8D-AC52-469EE10CDEFD)] dispinterface D { properties: methods:\n"
               "[id(1)] void F(BSTR a); [id(1)] BSTR G(); }; };"},
        BadIdl{"UnknownType",
               "[uuid(240182F6-E911-4C6E-A805-67DAF84B7145), version(1.0)] library L { struct S { }; };"},
        BadIdl{"TextAfterLibrary",
               "[uuid(240182F6-E911-4C6E-A805-67DAF84B7145), version(1.0)] library L { }; extra"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::registration
