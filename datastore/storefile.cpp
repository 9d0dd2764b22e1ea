// File helpers of the store on the layer's path mapping.
#include "datastore/storefile.h"

#include <string>

#include "app/appdirs.h"
#include "platform/sys/files.h"

FILE* StoreFileOpen(const char* path, const char* mode) {
  if (!path || !*path) return nullptr;
  return std::fopen(QelOsPath(path).c_str(), mode);
}

bool StoreFileReplace(const char* path, const char* tmp, const void* data, size_t len) {
  FILE* f = StoreFileOpen(tmp, "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, len, f) == len;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || !MoveFileExA(tmp, path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(tmp);
    return false;
  }
  return true;
}

long StoreFileLength(FILE* file) {
  if (!file) return -1;
  long pos = std::ftell(file);
  if (pos < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  long len = std::ftell(file);
  std::fseek(file, pos, SEEK_SET);
  return len;
}

void MakeHqCachePath(char* out, size_t size, const char* name, const char* arg) {
  char file[260];
  std::snprintf(file, sizeof file, name, arg ? arg : "");
  std::snprintf(out, size, "%shq_cache\\%s", g_UserDir, file);
}
