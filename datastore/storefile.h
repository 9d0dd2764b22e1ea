// File helpers of the store: the system's GB paths opened through the layer's path mapping, and
// the data-folder paths of the caches.
#pragma once

#include <cstddef>
#include <cstdio>

// fopen of a GB path ("\" separators, found case-insensitively); null when it cannot be opened.
FILE* StoreFileOpen(const char* path, const char* mode);
// Writes the bytes to the GB path `tmp` and renames that over `path`; false (the temporary
// removed, the old file untouched) when any byte cannot be written or the rename fails.
bool StoreFileReplace(const char* path, const char* tmp, const void* data, size_t len);
// Length of an open file, or -1.
long StoreFileLength(FILE* file);
// "<user folder>hq_cache\<name>" into out; `name` may hold a "%s" filled with `arg`.
void MakeHqCachePath(char* out, size_t size, const char* name, const char* arg = nullptr);
