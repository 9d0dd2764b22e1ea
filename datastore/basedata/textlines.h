// Reading of the base-data text files: whole lines cut at their limit (the rest of a longer line
// is dropped, never read as a line of its own), fields by number and bounded text copies.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/util/gbtext.h"
#include "platform/win/wintypes.h"

// The lines of a file (GB path), each without its line end and cut at maxChars bytes on a
// character boundary. FALSE when the file cannot be opened.
BOOL ReadTextLines(const char* path, size_t maxChars, std::vector<std::string>& lines);
// The same over bytes in memory.
void SplitTextLines(const char* data, size_t len, size_t maxChars, std::vector<std::string>& lines);

// Field n (from 1) of the line at any of the separators into out (at most size - 1 bytes, cut on
// a character boundary); empty when there is none.
const char* TextField(const char* line, int n, const char* separators, char* out, size_t size);
// CopyText and WholeCharBytes, the bounded copies on character boundaries, are the application
// core's (app/util/gbtext.h).
