// Internal helpers of the post-login synchronisation: names compared without case and files
// written beside their target and renamed over it.
#pragma once

#include <cstddef>
#include <string>

// ASCII case-insensitive equality.
bool EqualNoCase(const char* a, const char* b);
// Writes the bytes to "<path>.~sy" and renames that over the GB path; false (the old file
// untouched, the temporary removed) when any byte cannot be written.
bool WriteFileBeside(const char* path, const void* data, size_t len);
// The first bytes of a file (GB path), at most max; empty when it cannot be read.
std::string ReadFileHead(const char* path, size_t max);
