// One key of the class registry: an optional default value, named string values and subkeys.
// Names compare without regard to ASCII case, as the registry of the platform we stand in for
// does, and keep the spelling they were created with. Paths separate key names with '\'.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace orvane::registration {

struct CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

class RegistryKey {
 public:
  // The default value's name.
  static constexpr std::string_view kDefault = "";

  using Values = std::map<std::string, std::string, CaseInsensitiveLess>;
  using Subkeys = std::map<std::string, RegistryKey, CaseInsensitiveLess>;

  // Null when any key on the path is missing. An empty path is this key.
  RegistryKey* Find(std::string_view path);
  const RegistryKey* Find(std::string_view path) const;
  // Creates the keys missing on the path; returns the last.
  RegistryKey& Create(std::string_view path);
  // Removes the key at path with everything under it; false when it was not there.
  bool Delete(std::string_view path);

  void SetValue(std::string_view name, std::string_view value);
  const std::string* Value(std::string_view name) const;
  bool DeleteValue(std::string_view name);

  const Values& values() const { return m_values; }
  const Subkeys& subkeys() const { return m_subkeys; }
  bool empty() const { return m_values.empty() && m_subkeys.empty(); }

  friend bool operator==(const RegistryKey&, const RegistryKey&) = default;

 private:
  Values m_values;
  Subkeys m_subkeys;
};

// The bytes below space and DEL, which the registry text writes escaped and key names may not hold.
bool IsControlByte(char c);

// A valid key name: not empty, no '\', no control characters.
bool IsValidKeyName(std::string_view name);

}  // namespace orvane::registration
