// The qqdata\ folder of the user folder and whole-file reads and replacements in it.
#include "options/contracts/qqdatafiles.h"

#include <cstdio>

#include "app/appdirs.h"
#include "datastore/storefile.h"
#include "platform/sys/files.h"

// Builds paths by plain joining, so g_UserDir has to end in a backslash, and reads or replaces
// whole files there, creating the folder only before a write.
std::string QQDataPath(const char* name) { return std::string(g_UserDir) + "qqdata\\" + name; }

void EnsureQQDataFolder() {
  std::string dir = std::string(g_UserDir) + "qqdata";
  if (!QelIsDirectory(dir.c_str())) CreateDirectoryA(dir.c_str(), nullptr);
}

bool ReadQQDataFile(const char* name, std::string* bytes) {
  FILE* f = StoreFileOpen(QQDataPath(name).c_str(), "rb");
  if (!f) return false;
  bytes->clear();
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->append(buf, n);
  // fread returns 0 at the end of the file and on an error alike; ferror separates them. After a
  // failure bytes may hold part of the file.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool WriteQQDataFile(const char* name, const void* data, size_t len) {
  EnsureQQDataFolder();
  std::string path = QQDataPath(name);
  std::string tmp = path + ".tmp";
  return StoreFileReplace(path.c_str(), tmp.c_str(), data, len);
}
