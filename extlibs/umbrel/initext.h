// QelIniText: INI text parsed once and served with the profile reader's semantics (names without
// ASCII case, the first section of a name and the first key in it win, value blanks and enclosing
// quotes removed). Shared by the readers.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/win/wintypes.h"

class QelIniText {
 public:
  // Parse the whole text; lines end at LF, CR LF or CR. Replaces what was loaded before.
  void Parse(std::string_view text);
  void Clear() { m_values.clear(); }
  bool Empty() const { return m_values.empty(); }

  // The stored value (blanks and enclosing quotes removed), or null when the key is missing.
  const std::string* Find(std::string_view section, std::string_view key) const;

  // Profile-reader results: the value or the default copied into `out` of `size` bytes, cut to
  // size-1 and NUL-terminated; returns the bytes copied. A null default is empty; the default's
  // trailing blanks are removed.
  DWORD GetString(const char* section, const char* key, const char* def, char* out,
                  DWORD size) const;
  // The leading decimal number of the value (sign and digits); the default when the key is
  // missing or its value empty.
  int GetInt(const char* section, const char* key, int def) const;

  // Helpers of the same semantics, usable on values found elsewhere.
  static int LeadingInt(std::string_view value);
  static DWORD CopyOut(std::string_view value, char* out, DWORD size);

 private:
  static std::string MakeKey(std::string_view section, std::string_view key);
  std::unordered_map<std::string, std::string> m_values;
};
