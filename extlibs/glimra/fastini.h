// CFastINI: an INI file read once into memory and served by hash lookups, with the platform
// profile reader's results (for the security marks file with many keys).
#pragma once

#include "extlibs/umbrel/initext.h"
#include "platform/win/wintypes.h"

class CFastINI {
 public:
  // The argument is the caller's mode word; any value reads the same way.
  explicit CFastINI(int mode = 1);
  ~CFastINI() = default;
  CFastINI(const CFastINI&) = delete;
  CFastINI& operator=(const CFastINI&) = delete;

  // Read and parse the whole file, replacing what was loaded. Nonzero when the file was read; a
  // file that cannot be read leaves nothing loaded.
  BOOL LoadIniFile(const char* path);
  // The leading decimal number of the value (as the platform's profile-integer call gives it), or
  // the default when the key is missing or empty or nothing is loaded. `path` names the file the
  // caller means; the value comes from the text loaded by LoadIniFile.
  UINT GetPrivateProfileIntA(const char* section, const char* key, INT defaultValue,
                             const char* path) const;
  // The same for texts, cut to the buffer; returns the characters copied.
  DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                 char* out, DWORD size, const char* path) const;

 private:
  QelIniText m_text;
  bool m_loaded = false;
};
