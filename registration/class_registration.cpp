/*
 * Writes and takes back the registry keys by which a host finds the control and its property page.
 * The functions work only on the tree under the root they are given. RemoveClass undoes the class
 * writers from a fixed list of subkeys, so a subkey added to a writer must also go into
 * kClassSubkeys; otherwise it stays behind and keeps the class key alive.
 */
#include "registration/class_registration.h"

#include <cstdio>

#include "registration/guid_text.h"
#include "registration/identity.h"

namespace orvane::registration {
namespace {

std::string ClassPath(const com::Guid& clsid) { return "CLSID\\" + GuidToString(clsid); }

void SetDefault(RegistryKey& key, std::string_view value) { key.SetValue(RegistryKey::kDefault, value); }

// What the class registration writes under CLSID\{clsid}, to be taken back on removal.
constexpr std::string_view kClassSubkeys[] = {"ProgID",  "InprocServer32", "ToolboxBitmap32", "MiscStatus",
                                              "Control", "TypeLib",        "Version"};

// The bytes after the first of a UTF-8 character: 10xxxxxx.
bool IsUtf8Continuation(char c) {
  // In "é" (C3 A9), A9 masked with C0 gives 80, a continuation; C3 gives C0, a first byte.
  constexpr unsigned char kTopTwoBits = 0xC0, kContinuation = 0x80;
  return (static_cast<unsigned char>(c) & kTopTwoBits) == kContinuation;
}

}  // namespace

void WriteControlClass(RegistryKey& root, const std::string& libraryPath) {
  std::string clsid = GuidToString(CLSID_OrvaneCtrl);
  RegistryKey& progId = root.Create(kControlProgId);
  SetDefault(progId, kControlTypeName);
  SetDefault(progId.Create("CLSID"), clsid);

  RegistryKey& cls = root.Create(ClassPath(CLSID_OrvaneCtrl));
  SetDefault(cls, kControlTypeName);
  SetDefault(cls.Create("ProgID"), kControlProgId);
  RegistryKey& server = cls.Create("InprocServer32");
  SetDefault(server, libraryPath);
  server.SetValue("ThreadingModel", "Apartment");
  SetDefault(cls.Create("ToolboxBitmap32"), libraryPath + ", " + std::to_string(kToolboxBitmap));
  RegistryKey& misc = cls.Create("MiscStatus");
  SetDefault(misc, "0");
  SetDefault(misc.Create("1"), std::to_string(kMiscStatus));
  cls.Create("Control");
  SetDefault(cls.Create("TypeLib"), GuidToString(LIBID_KernelLib));
  char version[16];
  std::snprintf(version, sizeof version, "%u.%u", kTypeLibMajor, kTypeLibMinor);
  SetDefault(cls.Create("Version"), version);
}

void WritePropPageClass(RegistryKey& root, const std::string& libraryPath) {
  RegistryKey& cls = root.Create(ClassPath(CLSID_OrvanePropPage));
  SetDefault(cls, kPropPageTypeName);
  SetDefault(cls.Create("InprocServer32"), libraryPath);
}

// An empty progId skips the ProgID step, which suits a class written without one, such as the
// property page.
void RemoveClass(RegistryKey& root, const com::Guid& clsid, std::string_view progId) {
  std::string classPath = ClassPath(clsid);
  if (!progId.empty()) {
    // A ProgID now naming another class belongs to that class.
    const RegistryKey* named = root.Find(std::string(progId) + "\\CLSID");
    const std::string* target = named != nullptr ? named->Value(RegistryKey::kDefault) : nullptr;
    com::Guid other{};
    // The ProgID key stays only when its CLSID holds a readable ID of another class. With no
    // CLSID, or text that is not an ID, it is deleted.
    if (target == nullptr || !GuidFromString(*target, &other) || other == clsid) root.Delete(progId);
  }
  RegistryKey* cls = root.Find(classPath);
  if (cls == nullptr) return;
  // Values and subkeys are removed one by one, not the whole key, so that whatever else stands
  // under the class survives.
  cls->DeleteValue(RegistryKey::kDefault);
  for (std::string_view sub : kClassSubkeys) cls->Delete(sub);
  if (cls->empty()) root.Delete(classPath);
  // The CLSID key is shared by all classes, so it goes only once the last one has left it empty;
  // hence the look after the class key's removal.
  const RegistryKey* all = root.Find("CLSID");
  if (all != nullptr && all->empty()) root.Delete("CLSID");
}

void WriteCategory(RegistryKey& root, const com::Guid& catid, std::string_view description) {
  char locale[16];
  std::snprintf(locale, sizeof locale, "%x", kCategoryLocale);
  if (description.size() > kCategoryDescriptionMax) {
    // The limit counts bytes. If a two-byte character fills bytes 126 and 127, cut steps from 127
    // to 126 and the text keeps its first 126 bytes, without half a character. Index cut is in
    // range because the text is longer than the limit.
    size_t cut = kCategoryDescriptionMax;
    while (cut > 0 && IsUtf8Continuation(description[cut])) --cut;  // whole characters
    description = description.substr(0, cut);
  }
  root.Create("Component Categories\\" + GuidToString(catid)).SetValue(locale, description);
}

void WriteImplementedCategory(RegistryKey& root, const com::Guid& clsid, const com::Guid& catid) {
  // The key is given no value: its presence alone marks the class as a member of the category.
  root.Create(ClassPath(clsid) + "\\Implemented Categories\\" + GuidToString(catid));
}

}  // namespace orvane::registration
