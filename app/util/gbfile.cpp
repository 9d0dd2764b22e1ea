// Binary files under GB paths on the layer's path mapping.
#include "app/util/gbfile.h"

#include <string>

#include "platform/sys/files.h"

FILE* GbFileOpen(const char* path, const char* mode) {
  if (!path || !*path) return nullptr;
  return std::fopen(QelOsPath(path).c_str(), mode);
}

bool GbFileReplace(const char* path, const char* tmp, const void* data, size_t len) {
  FILE* f = GbFileOpen(tmp, "wb");
  if (!f) return false;
  bool ok = len == 0 || std::fwrite(data, 1, len, f) == len;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || !MoveFileExA(tmp, path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(tmp);
    return false;
  }
  return true;
}

bool GbFileReplace(const char* path, const void* data, size_t len) {
  if (!path || !*path) return false;
  std::string tmp = std::string(path) + ".tmp";
  return GbFileReplace(path, tmp.c_str(), data, len);
}

long GbFileLength(FILE* file) {
  if (!file) return -1;
  long pos = std::ftell(file);
  if (pos < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  long len = std::ftell(file);
  std::fseek(file, pos, SEEK_SET);
  return len;
}
