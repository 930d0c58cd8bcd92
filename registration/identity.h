// The control library's identity: class IDs, ProgIDs, interface IDs and the
// type library's ID, as hosts and the registry know them.
#pragma once

#include "registration/com.h"

namespace orvane::registration {

inline constexpr com::Guid LIBID_KernelLib = {
    0x240182F6, 0xE911, 0x4C6E, {0xA8, 0x05, 0x67, 0xDA, 0xF8, 0x4B, 0x71, 0x45}};
inline constexpr unsigned short kTypeLibMajor = 1;
inline constexpr unsigned short kTypeLibMinor = 0;

// coclass Dirude
inline constexpr com::Guid CLSID_OrvaneCtrl = {
    0x2A320665, 0xEF5B, 0x458B, {0x9A, 0x4C, 0x6E, 0x29, 0xD8, 0xC3, 0xDA, 0xB3}};
inline constexpr const char* kControlProgId = "DIRUDE.OrvaneCtrl.1";
inline constexpr const char* kControlTypeName = "Orvane Control";  // string 1

inline constexpr com::Guid DIID_DKernel = {
    0x68024FBF, 0x2A58, 0x4F8D, {0xAC, 0x52, 0x46, 0x9E, 0xE1, 0x0C, 0xDE, 0xFD}};
inline constexpr com::Guid DIID_DKernelEvents = {
    0xBAB8B783, 0x08E7, 0x4AC8, {0xAE, 0x3F, 0x6E, 0x4D, 0xF1, 0xAD, 0x8B, 0x94}};

inline constexpr com::Guid CLSID_OrvanePropPage = {
    0xC3920F83, 0x1B69, 0x4869, {0x9F, 0x90, 0xD2, 0x90, 0x66, 0xA7, 0xDD, 0x06}};
inline constexpr const char* kPropPageTypeName = "Orvane Property Page";  // string 2

inline constexpr unsigned kMiscStatus = 131473;  // 0x20191
inline constexpr int kToolboxBitmap = 1;

// Dispatch IDs of _DKernel, as KernelLib.idl lists them. 1 and 2 are what pages and other hosts
// have always called; the rest give a host what it needs without reaching into the control.
inline constexpr int kDispIdSendKey = 1;
inline constexpr int kDispIdPrint = 2;
inline constexpr int kDispIdScreenText = 3;
inline constexpr int kDispIdStatusText = 4;
inline constexpr int kDispIdOpenPhoto = 5;
inline constexpr int kDispIdOpenRecording = 6;
inline constexpr int kDispIdInputMode = 7;
inline constexpr int kDispIdComposition = 8;
inline constexpr int kDispIdMenuOpen = 9;
inline constexpr int kDispIdPrefixPending = 10;
inline constexpr int kDispIdPaneShown = 11;
inline constexpr int kDispIdFileNote = 12;
inline constexpr int kDispIdDetectionRunning = 13;
inline constexpr int kDispIdReloadData = 14;
inline constexpr int kDispIdDataFiles = 15;
inline constexpr int kDispIdDataRefusals = 16;
inline constexpr int kDispIdSetScale = 17;

// The scales SetScale takes, in percent of the device's own size.
inline constexpr int kMinScalePercent = 50;
inline constexpr int kMaxScalePercent = 400;

// Dispatch IDs of _DKernelEvents.
inline constexpr int kEventIdScreenChanged = 1;
inline constexpr int kEventIdPhotoOpened = 2;
inline constexpr int kEventIdRecordingOpened = 3;

// The words InputMode and MenuOpen answer with.
inline constexpr const char* kInputModeEnglish = "english";
inline constexpr const char* kInputModePinyin = "pinyin";
inline constexpr const char* kMenuNone = "none";
inline constexpr const char* kMenuCursor = "cursor";
inline constexpr const char* kMenuMain = "main";
inline constexpr const char* kMenuCandidates = "candidates";

}  // namespace orvane::registration
