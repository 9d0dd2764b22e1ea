// CIniFile: one section of one INI file, read and written through the platform's profile calls
// (the saved positions of dialogs).
#pragma once

#include <string>

#include "platform/win/wintypes.h"

class CIniFile {
 public:
  CIniFile() = default;
  void SetFileName(const char* path) { m_file = path ? path : ""; }
  void SetAppName(const char* section) { m_section = section ? section : ""; }
  // The key's integer value in the section, or the default.
  int GetInt(const char* key, int defaultValue) const;
  // Writes the value as decimal text; FALSE when no file or section is set or the write fails.
  BOOL PutInt(const char* key, int value) const;

 private:
  std::string m_file;
  std::string m_section;
};
