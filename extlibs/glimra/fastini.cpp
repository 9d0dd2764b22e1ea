// CFastINI: the whole file parsed once, every key served from a hash table.
// Semantics are those of QelIniText, the same as the platform's profile reader.
#include "extlibs/glimra/fastini.h"

#include <cstdio>
#include <string>

#include "extlibs/umbrel/ospath.h"

CFastINI::CFastINI(int /*mode*/) {}

BOOL CFastINI::LoadIniFile(const char* path) {
  m_text.Clear();
  m_loaded = false;
  std::string data;
  if (!UmbrelReadWholeFile(path, data)) return FALSE;
  m_text.Parse(data);
  m_loaded = true;
  return TRUE;
}

UINT CFastINI::GetPrivateProfileIntA(const char* section, const char* key, INT defaultValue,
                                     const char* /*path*/) const {
  return static_cast<UINT>(m_text.GetInt(section, key, defaultValue));
}

DWORD CFastINI::GetPrivateProfileStringA(const char* section, const char* key,
                                         const char* defaultValue, char* out, DWORD size,
                                         const char* /*path*/) const {
  return m_text.GetString(section, key, defaultValue, out, size);
}
