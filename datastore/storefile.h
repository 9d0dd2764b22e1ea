// File helpers of the store: the system's GB paths opened through the layer's path mapping, and
// the data-folder paths of the caches.
#pragma once

#include <cstddef>
#include <cstdio>

#include "app/util/gbfile.h"

// The application core's GB-path file helpers (app/util/gbfile.h) under the store's names.
inline FILE* StoreFileOpen(const char* path, const char* mode) { return GbFileOpen(path, mode); }
inline bool StoreFileReplace(const char* path, const char* tmp, const void* data, size_t len) {
  return GbFileReplace(path, tmp, data, len);
}
inline long StoreFileLength(FILE* file) { return GbFileLength(file); }
// "<user folder>hq_cache\<name>" into out; `name` may hold a "%s" filled with `arg`.
void MakeHqCachePath(char* out, size_t size, const char* name, const char* arg = nullptr);
