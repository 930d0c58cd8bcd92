// The code behind SendKey: decides what each key means in the current
// text-entry state, edits the screen through TextTarget, keeps the status
// line current, and matches pinyin against the input tables (the built-in ones, or those read from
// the data folder: active_input_tables.h).
//
// The router knows no widgets: panes, the face engine and the top-level
// window are reached through DeviceServices.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textentry/device_services.h"
#include "textentry/input_tables.h"
#include "textentry/key_router_state.h"
#include "textentry/syllable_index.h"
#include "textentry/text_target.h"

namespace orvane {

// How a menu closes: a committed choice lets the input mode react (pinyin looks up what may follow).
enum class MenuExit { kCancelled, kCommitted };
// Whether paging past either end of a candidate list goes round to the other end.
enum class PageWrap { kStop, kWrap };

class KeyRouter {
 public:
  // `tables` must outlive the router (the built-in ones do), unless SetTables replaces them.
  KeyRouter(TextTarget& screen, TextTarget& status, DeviceServices& device,
            const InputTables& tables = BuiltinInputTables());
  KeyRouter(const KeyRouter&) = delete;
  KeyRouter& operator=(const KeyRouter&) = delete;

  // The tables the next key is matched against (call between keys). The router shares their
  // owner; a candidate list open from the tables before stays readable until it is replaced.
  void SetTables(std::shared_ptr<const InputTables> tables);

  // One key code from the device's page: only its first character counts, and
  // its second after '$'. False when the key was dropped: keys wait for nobody
  // while a face detection runs (only '=' still closes the device).
  bool SendKey(std::string_view key);

  // Rebuilds the status line from the state; called after every change.
  void UpdateStatusLine();
  // The status line text the state gives (GBK).
  std::string StatusLineText() const;

  // What $F or $V does once a file is chosen in the pane's dialog, with `file` given instead (a
  // drop, a script, a host's call): one rule for both. False when the pane declined, or while a
  // detection runs (keys wait for it too).
  bool OpenFile(Pane which, const std::string& file);

  // Shows the pane with its command's result; without a file the pane asks for one.
  bool ShowPane(Pane which, const std::optional<std::string>& file = std::nullopt);
  void ClosePane();

  const KeyRouterState& state() const { return m_state; }

  // Router operations, also used by the pinyin matching and the lookup.
  void OpenMenu(MenuKind kind);
  void CloseMenu(MenuExit exit);
  void SetInputMode(InputMode mode);
  void SetCandidates(const char16_t* list, int count, PageWrap wrap = PageWrap::kStop, int page = 0);

  bool MatchComposition();
  void LookupAssociates();

 private:
  // What a state's handler did with a key: a menu that a key closes may pass the key on to what
  // lies under it.
  enum class KeyOutcome { kHandled, kPassedOn };

  // The keys every state shares, each true when it took the key.
  bool OnPaneKey(std::string_view key);
  bool OnPrefixKey(char ch);
  // The key to the handler of the current state, and on while it is passed on.
  void DispatchKey(char ch);
  void ClearPrefix();

  KeyOutcome OnCursorKey(char ch);
  KeyOutcome OnMainMenuKey(char ch);
  KeyOutcome OnCandidateKey(char ch);
  KeyOutcome OnEnglishKey(char ch);
  KeyOutcome OnPinyinKey(char ch);

  void OpenPunctuation();
  void OpenSymbols();
  void Insert(std::string_view text) { m_screen.ReplaceSelection(text); }
  void EmptyComposition();

  TextTarget& m_screen;
  TextTarget& m_status;
  DeviceServices& m_device;
  KeyRouterState m_state;
  std::shared_ptr<const InputTables> m_tables;
  SyllableIndex m_syllables;
  std::vector<int32_t> m_syllableLengths;  // characters of each syllable value, counted once
  // What m_state.m_pCandidates points into when that is a table's row: kept while the list shows.
  std::shared_ptr<const InputTables> m_listOwner;
};

}  // namespace orvane
