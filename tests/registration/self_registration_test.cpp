/*
 * Checks what RegisterServer and UnregisterServer leave in the store and what a lookup finds there
 * afterwards. The store is flattened into lines of text and compared with complete lists, so an
 * extra key fails a test just as a missing one does. An inotify watch counts how often the store
 * file is replaced, which shows that a whole registration reaches the disk as one change. The
 * fixture's store lies in a temporary data home, where the lookups that take no store argument
 * look too.
 */
#include "registration/self_registration.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>

#include "registration/guid_text.h"
#include "registration/identity.h"
#include "registration/server_lookup.h"
#include "registration/type_library.h"
#include "tests/registration/temp_data_home.h"

namespace orvane::registration {
namespace {

using testing::ReadText;
using testing::TempDataHome;
using testing::WriteText;

// RegisteredKeys spells this path out again, and its folder as HELPDIR, so they have to change
// together.
constexpr const char* kLibrary = "/opt/orvane/lib/libVarnock.so";
// The property page's ProgID, which registration does not write.
constexpr const char* kPropPageProgId = "DIRUDE.OrvanePropPage.1";

// The class a ProgID names in the user's store, from <ProgID>\CLSID.
std::optional<com::Guid> FindClassIdByProgId(std::string_view progId) {
  // The ProgID is joined into a path below, so it has to be a valid key name by itself; a
  // backslash in it would lead to a deeper key.
  if (!IsValidKeyName(progId)) return std::nullopt;
  RegistryKey root = RegistryStore(DefaultRegistryPath()).Read();
  const RegistryKey* key = root.Find(std::string(progId) + "\\CLSID");
  const std::string* text = key != nullptr ? key->Value(RegistryKey::kDefault) : nullptr;
  com::Guid clsid{};
  // A missing key, a missing default value and text that is no GUID all end the same way: no
  // class.
  if (text == nullptr || !GuidFromString(*text, &clsid)) return std::nullopt;
  return clsid;
}

// Counts the files renamed onto the store: each is one complete state of it on disk. Creations
// are watched too, only so that two renames in a row are not merged into one event.
class StoreReplacementWatch {
 public:
  // Watches the folder and not the store file, because each replacement brings a new inode that a
  // watch on the old file would not follow.
  explicit StoreReplacementWatch(const std::string& storePath)
      : m_name(std::filesystem::path(storePath).filename()), m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // The folder has to exist before inotify can watch it, and the store may not have been written
    // yet.
    std::filesystem::create_directories(std::filesystem::path(storePath).parent_path());
    if (m_fd >= 0) ::inotify_add_watch(m_fd, std::filesystem::path(storePath).parent_path().c_str(), IN_MOVED_TO | IN_CREATE);
  }
  ~StoreReplacementWatch() {
    if (m_fd >= 0) ::close(m_fd);
  }
  // A copy would close the same descriptor a second time.
  StoreReplacementWatch(const StoreReplacementWatch&) = delete;
  StoreReplacementWatch& operator=(const StoreReplacementWatch&) = delete;

  // Without a descriptor Take would give 0, which looks like a store left alone, so a test asserts
  // this first.
  bool watching() const { return m_fd >= 0; }

  // Replacements since the last call.
  int Take() {
    int count = 0;
    // The events are read in place as inotify_event structs, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      ssize_t n = ::read(m_fd, buffer, sizeof buffer);
      // The descriptor is non-blocking: once the queue is empty, read gives -1 and the loop ends
      // instead of waiting for the next event.
      if (n <= 0) return count;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Counts only renames whose target is the store itself. Creations, and renames to other
        // names in the folder, are passed over.
        if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && m_name == event->name) ++count;
        // Events differ in length: len counts the bytes of the padded name that follows the fixed
        // struct, so both are needed to reach the next event.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

 private:
  std::string m_name;
  int m_fd;
};

// Every key as "path" and every value as "path | name = value" (@ for the default value).
void Flatten(const RegistryKey& key, const std::string& path, std::vector<std::string>* out) {
  // The root has no name and gets no line, so the paths of its subkeys start without a backslash.
  if (!path.empty()) out->push_back(path);
  for (const auto& [name, value] : key.values())
    out->push_back(path + " | " + (name.empty() ? "@" : name) + " = " + value);
  // Descends after the key's own values are written, in the order the tree holds its subkeys. The
  // expected lists have to follow the same order, since they are compared position by position.
  for (const auto& [name, sub] : key.subkeys()) Flatten(sub, path.empty() ? name : path + '\\' + name, out);
}

std::vector<std::string> Flatten(const RegistryKey& root) {
  std::vector<std::string> out;
  Flatten(root, "", &out);
  return out;
}

// Asks the library for the platform's key name, so the expected list is not tied to one platform.
std::string Platform() { return std::string(TypeLibPlatformKey()); }

// What unregistration leaves: the descriptions of the two categories and the control's entries
// under them. The control's CLSID key remains only as the parent of those entries, without its
// name or server path, and nothing of the property page is left.
const std::vector<std::string> kCategoryKeys = {
    "CLSID",
    "CLSID\\{2A320665-EF5B-458B-9A4C-6E29D8C3DAB3}",
    "CLSID\\{2A320665-EF5B-458B-9A4C-6E29D8C3DAB3}\\Implemented Categories",
    "CLSID\\{2A320665-EF5B-458B-9A4C-6E29D8C3DAB3}\\Implemented Categories\\{7DD95801-9882-11CF-9FA9-00AA006C42C4}",
    "CLSID\\{2A320665-EF5B-458B-9A4C-6E29D8C3DAB3}\\Implemented Categories\\{7DD95802-9882-11CF-9FA9-00AA006C42C4}",
    "Component Categories",
    "Component Categories\\{7DD95801-9882-11CF-9FA9-00AA006C42C4}",
    "Component Categories\\{7DD95801-9882-11CF-9FA9-00AA006C42C4} | 409 = Controls that are safely scriptable",
    "Component Categories\\{7DD95802-9882-11CF-9FA9-00AA006C42C4}",
    "Component Categories\\{7DD95802-9882-11CF-9FA9-00AA006C42C4} | 409 = "
    "Controls safely initializable from persistent data",
};

// The whole store after a registration from kLibrary, in the order Flatten gives. A new key or
// value must be added at its sorted place, with the values of a key before its subkeys. The
// property page gets only a name and a server path, with no ProgID and no ThreadingModel.
std::vector<std::string> RegisteredKeys() {
  const std::string ctrl = "CLSID\\{2A320665-EF5B-458B-9A4C-6E29D8C3DAB3}";
  const std::string page = "CLSID\\{C3920F83-1B69-4869-9F90-D29066A7DD06}";
  const std::string lib = "TypeLib\\{240182F6-E911-4C6E-A805-67DAF84B7145}";
  const std::string dispatch = "Interface\\{68024FBF-2A58-4F8D-AC52-469EE10CDEFD}";
  const std::string events = "Interface\\{BAB8B783-08E7-4AC8-AE3F-6E4DF1AD8B94}";
  const std::string proxy = "{00020420-0000-0000-C000-000000000046}";
  // The same ID as in lib, but without the TypeLib prefix, since here it is used as a value and
  // not as a key path.
  const std::string libid = "{240182F6-E911-4C6E-A805-67DAF84B7145}";
  return {
      "CLSID",
      ctrl,
      ctrl + " | @ = Orvane Control",
      ctrl + "\\Control",
      ctrl + "\\Implemented Categories",
      ctrl + "\\Implemented Categories\\{7DD95801-9882-11CF-9FA9-00AA006C42C4}",
      ctrl + "\\Implemented Categories\\{7DD95802-9882-11CF-9FA9-00AA006C42C4}",
      ctrl + "\\InprocServer32",
      ctrl + "\\InprocServer32 | @ = /opt/orvane/lib/libVarnock.so",
      ctrl + "\\InprocServer32 | ThreadingModel = Apartment",
      ctrl + "\\MiscStatus",
      ctrl + "\\MiscStatus | @ = 0",
      ctrl + "\\MiscStatus\\1",
      ctrl + "\\MiscStatus\\1 | @ = 131473",
      ctrl + "\\ProgID",
      ctrl + "\\ProgID | @ = DIRUDE.OrvaneCtrl.1",
      ctrl + "\\ToolboxBitmap32",
      ctrl + "\\ToolboxBitmap32 | @ = /opt/orvane/lib/libVarnock.so, 1",
      ctrl + "\\TypeLib",
      ctrl + "\\TypeLib | @ = " + libid,
      ctrl + "\\Version",
      ctrl + "\\Version | @ = 1.0",
      page,
      page + " | @ = Orvane Property Page",
      page + "\\InprocServer32",
      page + "\\InprocServer32 | @ = /opt/orvane/lib/libVarnock.so",
      "Component Categories",
      "Component Categories\\{7DD95801-9882-11CF-9FA9-00AA006C42C4}",
      "Component Categories\\{7DD95801-9882-11CF-9FA9-00AA006C42C4} | 409 = Controls that are safely scriptable",
      "Component Categories\\{7DD95802-9882-11CF-9FA9-00AA006C42C4}",
      "Component Categories\\{7DD95802-9882-11CF-9FA9-00AA006C42C4} | 409 = "
      "Controls safely initializable from persistent data",
      "DIRUDE.OrvaneCtrl.1",
      "DIRUDE.OrvaneCtrl.1 | @ = Orvane Control",
      "DIRUDE.OrvaneCtrl.1\\CLSID",
      "DIRUDE.OrvaneCtrl.1\\CLSID | @ = {2A320665-EF5B-458B-9A4C-6E29D8C3DAB3}",
      "Interface",
      dispatch,
      dispatch + " | @ = _DKernel",
      dispatch + "\\ProxyStubClsid",
      dispatch + "\\ProxyStubClsid | @ = " + proxy,
      dispatch + "\\ProxyStubClsid32",
      dispatch + "\\ProxyStubClsid32 | @ = " + proxy,
      dispatch + "\\TypeLib",
      dispatch + "\\TypeLib | @ = " + libid,
      dispatch + "\\TypeLib | Version = 1.0",
      events,
      events + " | @ = _DKernelEvents",
      events + "\\ProxyStubClsid",
      events + "\\ProxyStubClsid | @ = " + proxy,
      events + "\\ProxyStubClsid32",
      events + "\\ProxyStubClsid32 | @ = " + proxy,
      events + "\\TypeLib",
      events + "\\TypeLib | @ = " + libid,
      events + "\\TypeLib | Version = 1.0",
      "TypeLib",
      lib,
      lib + "\\1.0",
      lib + "\\1.0 | @ = Dirude ActiveX Control module",
      lib + "\\1.0\\409",
      lib + "\\1.0\\409\\" + Platform(),
      lib + "\\1.0\\409\\" + Platform() + " | @ = /opt/orvane/lib/libVarnock.so",
      lib + "\\1.0\\FLAGS",
      lib + "\\1.0\\FLAGS | @ = 2",
      lib + "\\1.0\\HELPDIR",
      lib + "\\1.0\\HELPDIR | @ = /opt/orvane/lib",
  };
}

class SelfRegistrationTest : public ::testing::Test {
 protected:
  // Declared before m_store, whose initializer asks it for the path: members are built in this
  // order and destroyed in reverse.
  TempDataHome m_home;
  RegistryStore m_store{m_home.StorePath()};
};

TEST_F(SelfRegistrationTest, WritesExactlyTheKeysAndValuesOfTheClassesTypeLibraryAndCategories) {
  ASSERT_EQ(RegisterServer(m_store, kLibrary), S_OK);
  EXPECT_EQ(Flatten(m_store.Read()), RegisteredKeys());
}

TEST_F(SelfRegistrationTest, EachRegistrationAndUnregistrationIsOneReplacementOfTheStore) {
  StoreReplacementWatch watch(m_home.StorePath());
  ASSERT_TRUE(watch.watching());
  ASSERT_EQ(RegisterServer(m_store, "/old/place/libVarnock.so"), S_OK);
  // Classes, type library and categories arrive in a single rename, so another process reads the
  // store either as it was before or complete.
  EXPECT_EQ(watch.Take(), 1);
  ASSERT_EQ(RegisterServer(m_store, kLibrary), S_OK);
  EXPECT_EQ(watch.Take(), 1);
  EXPECT_EQ(Flatten(m_store.Read()), RegisteredKeys());
  ASSERT_EQ(UnregisterServer(m_store), S_OK);
  EXPECT_EQ(watch.Take(), 1);
  EXPECT_EQ(Flatten(m_store.Read()), kCategoryKeys);
  // Nothing left to change: the store is not rewritten.
  ASSERT_EQ(RegisterServer(m_store, kLibrary), S_OK);
  ASSERT_EQ(RegisterServer(m_store, kLibrary), S_OK);
  ASSERT_EQ(UnregisterServer(m_store), S_OK);
  ASSERT_EQ(UnregisterServer(m_store), S_OK);
  // Four calls but two replacements: the first registration and the first unregistration change
  // the store, and each repeat finds it already as wanted.
  EXPECT_EQ(watch.Take(), 2);
}

TEST_F(SelfRegistrationTest, RegisteringTwiceLeavesOneSetOfKeys) {
  ASSERT_EQ(RegisterServer(m_store, kLibrary), S_OK);
  std::string once = ReadText(m_home.StorePath());
  ASSERT_EQ(RegisterServer(m_store, kLibrary), S_OK);
  // Compared as text, so the order and spelling of the keys must stay the same too.
  EXPECT_EQ(ReadText(m_home.StorePath()), once);
}

TEST_F(SelfRegistrationTest, RegisteringFromAnotherPlaceMovesTheServerPaths) {
  ASSERT_EQ(RegisterServer(m_store, "/old/place/libVarnock.so"), S_OK);
  ASSERT_EQ(RegisterServer(m_store, kLibrary), S_OK);
  // The path is stored under both classes, in the toolbox bitmap, in the type library and, as its
  // folder, in HELPDIR. Comparing the whole store shows that none of them still names the old
  // place.
  EXPECT_EQ(Flatten(m_store.Read()), RegisteredKeys());
}

TEST_F(SelfRegistrationTest, UnregisteringRemovesClassesAndTypeLibraryButLeavesTheCategories) {
  ASSERT_EQ(RegisterServer(m_store, kLibrary), S_OK);
  ASSERT_EQ(UnregisterServer(m_store), S_OK);
  EXPECT_EQ(Flatten(m_store.Read()), kCategoryKeys);
  // Again: nothing left to remove is no failure.
  ASSERT_EQ(UnregisterServer(m_store), S_OK);
  EXPECT_EQ(Flatten(m_store.Read()), kCategoryKeys);
  // And back: the same keys as a first registration.
  ASSERT_EQ(RegisterServer(m_store, kLibrary), S_OK);
  EXPECT_EQ(Flatten(m_store.Read()), RegisteredKeys());
}

TEST_F(SelfRegistrationTest, UnregisteringWhatWasNeverRegisteredSucceedsAndWritesNothing) {
  EXPECT_EQ(UnregisterServer(m_store), S_OK);
  // Removing keys from a missing store leaves an empty tree, and no file is made for that.
  EXPECT_FALSE(std::filesystem::exists(m_home.StorePath()));
}

TEST_F(SelfRegistrationTest, OtherKeysSurviveRegistrationAndUnregistration) {
  ASSERT_EQ(m_store.Update([](RegistryKey& root) {
    root.Create("CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32").SetValue("", "/other.so");
    // Another library's registration of an interface ID is not ours to take away.
    root.Create("Interface\\{68024FBF-2A58-4F8D-AC52-469EE10CDEFD}\\TypeLib")
        .SetValue("", "{99999999-2222-3333-4444-555555555555}");
    root.Create("Other.ProgId\\CLSID").SetValue("", "{11111111-2222-3333-4444-555555555555}");
    return true;
  }),
            S_OK);
  ASSERT_EQ(RegisterServer(m_store, kLibrary), S_OK);
  // Registration claims the interface for KernelLib, as the platform's does.
  ASSERT_EQ(UnregisterServer(m_store), S_OK);
  std::vector<std::string> after = Flatten(m_store.Read());
  // Looks for single lines because other keys remain as well. The interface is not among them:
  // registration has put this library's ID there, so unregistration removes it as its own.
  for (const std::string& line : {std::string("CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32 | @ = "
                                              "/other.so"),
                                  std::string("Other.ProgId\\CLSID | @ = {11111111-2222-3333-4444-555555555555}")})
    EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
}

TEST_F(SelfRegistrationTest, AnInterfaceOfAnotherLibraryIsLeftByUnregistration) {
  ASSERT_EQ(RegisterServer(m_store, kLibrary), S_OK);
  const std::string path = "Interface\\{BAB8B783-08E7-4AC8-AE3F-6E4DF1AD8B94}\\TypeLib";
  ASSERT_EQ(m_store.Update([&](RegistryKey& root) {
    // The registration above has created this key, so Find gives a key here. The new value makes
    // the interface look as if another library had registered it since.
    root.Find(path)->SetValue("", "{99999999-2222-3333-4444-555555555555}");
    return true;
  }),
            S_OK);
  ASSERT_EQ(UnregisterServer(m_store), S_OK);
  RegistryKey root = m_store.Read();
  // The library ID under an interface's TypeLib key decides who owns it. This one now names
  // another library and stays, while the untouched interface still names this library's ID and is
  // removed.
  EXPECT_NE(root.Find(path), nullptr);
  EXPECT_EQ(root.Find("Interface\\{68024FBF-2A58-4F8D-AC52-469EE10CDEFD}"), nullptr);
}

TEST_F(SelfRegistrationTest, ADamagedStoreIsRebuiltByRegistration) {
  WriteText(m_home.StorePath(), "Orvane registry 1\n[CLSID\\{2A320665\n");
  std::string report;
  ASSERT_EQ(RegisterServer(m_store, kLibrary, &report), S_OK);
  EXPECT_NE(report.find("damaged"), std::string::npos) << report;
  EXPECT_NE(report.find(m_home.StorePath()), std::string::npos) << report;
  // Only this library's keys are in the rebuilt store; whatever else the old text held is found
  // just in the .damaged file.
  EXPECT_EQ(Flatten(m_store.Read()), RegisteredKeys());
  EXPECT_TRUE(std::filesystem::exists(m_home.StorePath() + ".damaged"));
}

TEST_F(SelfRegistrationTest, AStoreThatCannotBeWrittenFailsAtTheTypeLibraryStep) {
  WriteText(m_home.dir() + "/blocked", "not a folder");
  RegistryStore blocked(m_home.dir() + "/blocked/registry.txt");
  std::string message;
  // A failed write comes back as the registration step that failed, not as the store's own
  // REGDB_E_WRITEREGDB. The store's message and errno still reach the caller.
  EXPECT_EQ(RegisterServer(blocked, kLibrary, &message), SELFREG_E_TYPELIB);
  EXPECT_NE(message.find(m_home.dir() + "/blocked"), std::string::npos) << message;
  EXPECT_NE(message.find("Not a directory"), std::string::npos) << message;
  EXPECT_EQ(blocked.lastError(), ENOTDIR);
  // No store can be there, so there is nothing to remove.
  EXPECT_EQ(UnregisterServer(blocked), S_OK);
}

TEST_F(SelfRegistrationTest, ALookupInADamagedStoreFindsNothingAndSaysWhy) {
  ASSERT_EQ(RegisterServer(m_store, kLibrary), S_OK);
  std::string whole = ReadText(m_home.StorePath());
  // rfind finds the last occurrence, which is the end line itself. The text left over still holds
  // the key asked for below, so a lookup that overlooked the missing line would find the server.
  WriteText(m_home.StorePath(), whole.substr(0, whole.rfind("end")));
  std::string message;
  EXPECT_EQ(FindInprocServer(CLSID_OrvaneCtrl, &message), std::nullopt);
  EXPECT_NE(message.find(m_home.StorePath()), std::string::npos) << message;
  EXPECT_NE(message.find("damaged"), std::string::npos) << message;
}

TEST_F(SelfRegistrationTest, AnUnknownLibraryPathFailsAtTheTypeLibraryStep) {
  std::string message;
  // The empty path stands for an unknown one and is refused before anything is written, so no
  // store file appears.
  EXPECT_EQ(RegisterServer(m_store, "", &message), SELFREG_E_TYPELIB);
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(std::filesystem::exists(m_home.StorePath()));
}

TEST_F(SelfRegistrationTest, AHostFindsTheServerOfAClassAndTheClassOfAProgId) {
  EXPECT_FALSE(FindInprocServer(CLSID_OrvaneCtrl).has_value());
  ASSERT_EQ(RegisterServer(m_store, kLibrary), S_OK);
  // The one-argument form reads the user's store, here the test's XDG data directory.
  EXPECT_EQ(FindInprocServer(CLSID_OrvaneCtrl), std::optional<std::string>(kLibrary));
  EXPECT_EQ(FindInprocServer(CLSID_OrvanePropPage), std::optional<std::string>(kLibrary));
  // Interface IDs are registered under Interface and not under CLSID, so no server is found for
  // one.
  EXPECT_EQ(FindInprocServer(DIID_DKernel), std::nullopt);
  EXPECT_EQ(FindClassIdByProgId(kControlProgId), std::optional<com::Guid>(CLSID_OrvaneCtrl));
  EXPECT_EQ(FindClassIdByProgId("dirude.orvanectrl.1"), std::optional<com::Guid>(CLSID_OrvaneCtrl));
  // The page's class is registered, but no ProgID leads to it, so a host can find it only by its
  // class ID.
  EXPECT_EQ(FindClassIdByProgId(kPropPageProgId), std::nullopt);
  EXPECT_EQ(FindClassIdByProgId("A\\B"), std::nullopt);
  ASSERT_EQ(UnregisterServer(m_store), S_OK);
  // The control's CLSID key outlives unregistration because of its categories, but InprocServer32
  // below it is gone, so the lookup has no path to give.
  EXPECT_EQ(FindInprocServer(CLSID_OrvaneCtrl), std::nullopt);
  EXPECT_EQ(FindClassIdByProgId(kControlProgId), std::nullopt);
}

}  // namespace
}  // namespace orvane::registration
