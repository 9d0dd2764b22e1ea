// GB text cut on character boundaries: the bytes of a text that end on a whole character, and a
// bounded copy that never leaves half a double-byte character.
#pragma once

#include <cstddef>
#include <string>

// The number of bytes of the text's first `limit` bytes that end on a character boundary.
size_t WholeCharBytes(const char* text, size_t limit);
// The first single-byte character ch within the text's first `limit` bytes (never the second
// byte of a double-byte character), or null.
const char* FindGbChar(const char* text, size_t limit, char ch);
// The text without blanks, tabs and line ends at either end (none of them is ever a byte of a
// double-byte character).
std::string TrimBlanks(const std::string& text);
// strcasecmp for GB text: ASCII letters compare without case, the bytes of double-byte
// characters exactly (their second byte may look like a letter).
int GbCaseCompare(const char* a, const char* b);
// Copies at most width - 1 bytes of the text (cut on a character boundary) and a NUL.
void CopyText(char* dst, size_t width, const char* src);
template <size_t N>
void CopyText(char (&dst)[N], const char* src) {
  CopyText(dst, N, src);
}
