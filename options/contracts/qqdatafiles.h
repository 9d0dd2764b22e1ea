// The option files of the qqdata\ folder of the user folder: their paths and the folder itself.
#pragma once

#include <string>

// "<user folder>qqdata\<name>" (GB).
std::string QQDataPath(const char* name);
// Creates the qqdata\ folder when it is missing.
void EnsureQQDataFolder();
// Reads the whole file into bytes; false when it cannot be opened.
bool ReadQQDataFile(const char* name, std::string* bytes);
// Replaces the file with the bytes (written beside it and renamed over it, so a failed write
// leaves the old file); false when it cannot be written.
bool WriteQQDataFile(const char* name, const void* data, size_t len);
