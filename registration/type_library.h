// The control library's type library, KernelLib: carried in the library as IDL text (built from
// KernelLib.idl), read into a description of its types, and entered in or removed from the class
// registry the way the platform's type library registration does it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "registration/com.h"
#include "registration/registry_key.h"

namespace orvane::registration {

struct TypeLibParam {
  std::string type;  // "BSTR"
  std::string name;
};

struct TypeLibMethod {
  int dispId = 0;
  std::string name;
  std::string result;  // "void"
  std::string helpString;
  std::vector<TypeLibParam> params;
};

struct TypeLibCoclassEntry {
  std::string interfaceName;
  bool isDefault = false;
  bool isSource = false;
};

struct TypeLibType {
  enum class Kind { kDispInterface, kCoclass };
  Kind kind = Kind::kDispInterface;
  std::string name;
  com::Guid uuid{};
  std::string helpString;
  bool control = false;                          // coclass
  std::vector<TypeLibMethod> methods;            // dispinterface
  std::vector<TypeLibCoclassEntry> interfaces;   // coclass
};

struct TypeLibrary {
  std::string name;
  com::Guid libid{};
  unsigned short major = 0;
  unsigned short minor = 0;
  unsigned lcid = 0;
  std::string helpFile;
  std::string helpString;
  bool control = false;
  std::vector<std::string> imports;
  std::vector<TypeLibType> types;
};

// The IDL text carried in the library.
std::string_view KernelLibResource();

// Reads the IDL subset of KernelLib.idl. False with a reason in *error for anything else.
bool ParseTypeLibrary(std::string_view idl, TypeLibrary* library, std::string* error);

// The library flag bits the registry records under FLAGS.
inline constexpr unsigned kLibFlagControl = 0x2;
// Type library proxy for dispatch interfaces: the stub class registered for them.
inline constexpr com::Guid CLSID_PSDispatch = {
    0x00020420, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The platform subkey that holds the library file's path (win32 on the platform we stand in for).
std::string_view TypeLibPlatformKey();

// TypeLib\{libid}\<major.minor> with its name, FLAGS, HELPDIR (the library's folder) and
// <lcid>\<platform> (the library file); Interface\{iid} for every dispinterface.
void WriteTypeLibRegistration(RegistryKey& root, const TypeLibrary& library, const std::string& libraryPath);

// Removes this version's keys (and the library's key once no version is left) and the
// Interface keys that point to this library.
void RemoveTypeLibRegistration(RegistryKey& root, const TypeLibrary& library);

}  // namespace orvane::registration
