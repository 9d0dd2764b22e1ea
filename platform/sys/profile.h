// INI profile calls on plain settings files, with the platform's semantics: section and key names
// without ASCII case, defaults, results cut to the caller's buffer, lists double-zero-terminated.
#pragma once

#include "platform/win/wintypes.h"

// Reading. A NULL section lists the section names, a NULL key the keys of the section (each name
// zero-terminated, the list ended by a second zero; a list cut by the buffer ends in two zeros and
// returns size-2). A value is returned with its surrounding blanks removed and, when it is wholly
// enclosed in matching quotes, without them; a value cut by the buffer returns size-1. A missing
// key gives the default (NULL as empty, its trailing blanks removed). Lines starting with ";" are
// comments. When a section name occurs twice, the first one is read and written. A relative file
// name is taken against the current folder.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                              DWORD size, LPCSTR fileName);
// The leading decimal number of the value ("12abc" is 12, "-3" is -3, "0x10" is 0); the default
// when the key is missing or empty.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// "key=value" entries of the section, each zero-terminated, ended by a second zero.
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName);

// Writing keeps every other byte of the file: comments, order, blank lines and its line ends
// (CRLF or LF; new files get CRLF). A new key goes after the last entry of its section, a new
// section at the end. A NULL value deletes the key, a NULL key deletes the section. The file is
// created when missing (not its folder) and replaced atomically. A value is cut at its first CR
// or LF so that it cannot add lines to the file.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// Replaces the entries of the section with the given "key=value\0...\0\0" list (NULL deletes the
// section); the section's trailing blank lines stay.
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR entries, LPCSTR fileName);

// Drops the parsed files kept for fast repeated reads (they are also refreshed whenever a file's
// time, size or identity changes, and updated by the layer's own writes).
void QelFlushProfileCache();

inline DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                                      LPSTR buffer, DWORD size, LPCSTR fileName) {
  return GetPrivateProfileString(section, key, defaultValue, buffer, size, fileName);
}
inline UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  return GetPrivateProfileInt(section, key, defaultValue, fileName);
}
inline DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size,
                                       LPCSTR fileName) {
  return GetPrivateProfileSection(section, buffer, size, fileName);
}
inline DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR fileName) {
  return GetPrivateProfileSectionNames(buffer, size, fileName);
}
inline BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value,
                                       LPCSTR fileName) {
  return WritePrivateProfileString(section, key, value, fileName);
}
inline BOOL WritePrivateProfileSectionA(LPCSTR section, LPCSTR entries, LPCSTR fileName) {
  return WritePrivateProfileSection(section, entries, fileName);
}
