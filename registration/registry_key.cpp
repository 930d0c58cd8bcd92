/*
 * Keeps the registry as a tree of nested sorted maps. Find and Create walk a path one name at a
 * time, and Delete uses Find to reach the parent of the key it removes. Case is ignored by the
 * maps' comparator, so lookups and insertions agree on which names are the same. Create does not
 * check names; IsValidKeyName is there for callers to apply.
 */
#include "registration/registry_key.h"

#include <algorithm>

namespace orvane::registration {
namespace {

// Only ASCII letters are folded, so the order does not depend on the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Splits "a\b\c" into its first name and the rest.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
  size_t slash = path.find('\\');
  // An empty rest ends the loops in Find and Create.
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

bool IsControlByte(char c) {
  constexpr unsigned char kSpace = 0x20, kDelete = 0x7F;
  // Bytes from 0x80 up can be negative as char; unsigned, they are not mistaken for control bytes.
  auto u = static_cast<unsigned char>(c);
  return u < kSpace || u == kDelete;
}

bool IsValidKeyName(std::string_view name) {
  if (name.empty()) return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return c == '\\' || IsControlByte(c); });
}

RegistryKey* RegistryKey::Find(std::string_view path) {
  RegistryKey* key = this;
  while (!path.empty()) {
    auto [name, rest] = SplitFirst(path);
    path = rest;
    if (name.empty()) continue;  // an empty name between separators could not be written back
    auto it = key->m_subkeys.find(name);
    if (it == key->m_subkeys.end()) return nullptr;
    key = &it->second;
  }
  return key;
}

const RegistryKey* RegistryKey::Find(std::string_view path) const {
  // The cast is sound because the other overload changes nothing.
  return const_cast<RegistryKey*>(this)->Find(path);
}

RegistryKey& RegistryKey::Create(std::string_view path) {
  RegistryKey* key = this;
  while (!path.empty()) {
    auto [name, rest] = SplitFirst(path);
    path = rest;
    if (name.empty()) continue;
    auto it = key->m_subkeys.find(name);
    // Map nodes do not move, so pointers to keys returned earlier stay valid as others are added.
    if (it == key->m_subkeys.end()) it = key->m_subkeys.emplace(std::string(name), RegistryKey()).first;
    key = &it->second;
  }
  return *key;
}

bool RegistryKey::Delete(std::string_view path) {
  size_t slash = path.rfind('\\');
  // For "a\b\c" the parent is "a\b" and the name to erase is "c"; without a separator the parent
  // is this key.
  RegistryKey* parent = slash == std::string_view::npos ? this : Find(path.substr(0, slash));
  if (parent == nullptr || path.empty()) return false;
  auto it = parent->m_subkeys.find(slash == std::string_view::npos ? path : path.substr(slash + 1));
  if (it == parent->m_subkeys.end()) return false;
  parent->m_subkeys.erase(it);
  return true;
}

void RegistryKey::SetValue(std::string_view name, std::string_view value) {
  // An existing value keeps its first spelling of the name; only the text is replaced.
  auto it = m_values.find(name);
  if (it == m_values.end())
    m_values.emplace(std::string(name), std::string(value));
  else
    it->second = value;
}

const std::string* RegistryKey::Value(std::string_view name) const {
  // Null means no such value, which differs from an empty one. The pointer holds only until the
  // value is deleted.
  auto it = m_values.find(name);
  return it == m_values.end() ? nullptr : &it->second;
}

bool RegistryKey::DeleteValue(std::string_view name) {
  auto it = m_values.find(name);
  if (it == m_values.end()) return false;
  m_values.erase(it);
  return true;
}

}  // namespace orvane::registration
