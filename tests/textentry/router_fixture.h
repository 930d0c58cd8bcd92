// A device around the key router for tests: an edit-buffer screen and status
// line, a stand-in for the panes and the window, and small input tables whose
// contents the tests control.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "textentry/edit_buffer.h"
#include "codepage/gbk.h"
#include "textentry/key_router.h"

namespace orvane::test {

struct FakeDevice : DeviceServices {
  bool IsDetectionRunning() override { return detectionRunning; }
  bool OpenPane(Pane which, const std::optional<std::string>& file) override {
    opened.push_back(which);
    files.push_back(file.value_or(""));
    if (paneAccepts) paneShown = true;
    return paneAccepts;
  }
  void ShowScreen() override { paneShown = false; }
  void RequestClose() override { ++closeRequests; }

  bool detectionRunning = false;
  bool paneAccepts = true;
  bool paneShown = false;
  int closeRequests = 0;
  std::vector<Pane> opened;
  std::vector<std::string> files;  // "" for a pane that asked for its file
};

// Syllables: a few rows shaped like the real table (ascending keys); the
// binary search over nine rows hits "zhou" first, as the real one does for "zho".
inline const char* const kFixtureKeys[] = {"a", "zha", "zhan", "zhong", "zhou", "zhu", "zhua", "zhuang", "zuo"};
inline const char16_t* const kFixtureValues[] = {
    u"啊阿", u"扎炸", u"站占", u"中重种钟肿", u"周洲皱粥州", u"主住", u"抓", u"装撞壮", u"做坐",
};
// Words sorted by the UTF-16LE bytes of their leading characters.
inline const char16_t* const kFixtureWords2[] = {u"中国", u"中心", u"主要"};
inline const char16_t* const kFixtureWords3[] = {u"中国人"};
inline const char16_t* const kFixtureWords4[] = {u"中国人民"};

inline const InputTables& FixtureTables() {
  static const InputTables tables{
      {kFixtureKeys, kFixtureValues, 9}, {kFixtureWords2, 3}, {kFixtureWords3, 1}, {kFixtureWords4, 1}};
  return tables;
}

struct Device {
  explicit Device(const InputTables& tables = FixtureTables()) : router(screen, status, device, tables) {
    router.UpdateStatusLine();
  }

  void Keys(std::initializer_list<const char*> keys) {
    for (const char* k : keys) router.SendKey(k);
  }
  std::string Screen() const { return gbk::ToUtf8(screen.text()); }
  std::string Status() const { return gbk::ToUtf8(status.text()); }
  const KeyRouterState& State() const { return router.state(); }

  EditBuffer screen;
  EditBuffer status;
  FakeDevice device;
  KeyRouter router;
};

}  // namespace orvane::test
