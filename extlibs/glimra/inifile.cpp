// CIniFile: a section of an INI file through the platform's profile calls.
// Reads and writes go straight to the file, so other writers of it are seen.
#include "extlibs/glimra/inifile.h"

#include <cstdio>

#include "platform/sys/profile.h"

int CIniFile::GetInt(const char* key, int defaultValue) const {
  if (m_file.empty() || m_section.empty() || !key) return defaultValue;
  return static_cast<int>(
      GetPrivateProfileInt(m_section.c_str(), key, defaultValue, m_file.c_str()));
}

BOOL CIniFile::PutInt(const char* key, int value) const {
  if (m_file.empty() || m_section.empty() || !key) return FALSE;
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return WritePrivateProfileString(m_section.c_str(), key, text, m_file.c_str());
}
