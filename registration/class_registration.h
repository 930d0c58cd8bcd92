// The class keys of the control and its property page, and the component categories, as edits
// of the registry tree. RegisterServer and UnregisterServer (self_registration.h) run them
// together in one change of the store.
#pragma once

#include <string>
#include <string_view>

#include "registration/com.h"
#include "registration/registry_key.h"

namespace orvane::registration {

// "Controls that are safely scriptable" and "Controls safely initializable from persistent data".
inline constexpr com::Guid CATID_SafeForScripting = {
    0x7DD95801, 0x9882, 0x11CF, {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}};
inline constexpr com::Guid CATID_SafeForInitializing = {
    0x7DD95802, 0x9882, 0x11CF, {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}};
inline constexpr unsigned kCategoryLocale = 1033;  // 0x409
// The category record's description field holds 128 characters with the terminator.
inline constexpr size_t kCategoryDescriptionMax = 127;

// ProgID key with its CLSID, and CLSID\{control} with ProgID, InprocServer32 (apartment),
// ToolboxBitmap32, MiscStatus, Control, TypeLib and Version.
void WriteControlClass(RegistryKey& root, const std::string& libraryPath);
// CLSID\{page} with its user type name and InprocServer32 (no threading model).
void WritePropPageClass(RegistryKey& root, const std::string& libraryPath);

// Removes the ProgID key (if it is ours) and what the class registration wrote under
// CLSID\{clsid}; the class's Implemented Categories stay, and with them the CLSID key.
void RemoveClass(RegistryKey& root, const com::Guid& clsid, std::string_view progId);

// Component Categories\{catid} with the description under the locale's hex name ("409").
void WriteCategory(RegistryKey& root, const com::Guid& catid, std::string_view description);
// CLSID\{clsid}\Implemented Categories\{catid}.
void WriteImplementedCategory(RegistryKey& root, const com::Guid& clsid, const com::Guid& catid);

}  // namespace orvane::registration
