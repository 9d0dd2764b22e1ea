// Binary files under the system's GB paths: open through the layer's path mapping, replace a
// file whole (written beside it and renamed over it), and the length of an open file.
#pragma once

#include <cstddef>
#include <cstdio>

// fopen of a GB path ("\" separators, found case-insensitively); null when it cannot be opened.
FILE* GbFileOpen(const char* path, const char* mode);
// Writes the bytes to the GB path `tmp` and renames that over `path`; false (the temporary
// removed, the old file untouched) when any byte cannot be written or the rename fails.
bool GbFileReplace(const char* path, const char* tmp, const void* data, size_t len);
// The same with the temporary "<path>.tmp".
bool GbFileReplace(const char* path, const void* data, size_t len);
// Length of an open file, or -1.
long GbFileLength(FILE* file);
